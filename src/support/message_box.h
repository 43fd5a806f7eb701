// Modal message boxes and the beep, reached only through this seam.
//
// A message box has a kind, a text (model text: Windows-1252 bytes), a set of
// buttons and a help-context number, and answers the button pressed. The
// shell installs a handler that shows a real box; tests install a scripted
// one. Without a handler the message goes to standard error and the box
// answers its default button: the first of Yes, No, OK, Cancel, All that it
// has (Yes for Yes/No boxes, OK for OK/Cancel boxes), the button that Enter
// presses in a shown box too. Help never closes a box and is never answered.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include <QFlags>

namespace tavlin {

enum class TMsgKind { Error, Warning, Information, Confirmation };

enum class TMsgButton : uint8_t {
  None = 0,
  Yes = 1,
  No = 2,
  OK = 4,
  Cancel = 8,
  All = 16,
  Help = 32,
};
Q_DECLARE_FLAGS(TMsgButtons, TMsgButton)

inline constexpr TMsgButtons mbOK{TMsgButton::OK};
inline constexpr TMsgButtons mbOKCancel = TMsgButtons(TMsgButton::OK) | TMsgButton::Cancel;
inline constexpr TMsgButtons mbYesNo = TMsgButtons(TMsgButton::Yes) | TMsgButton::No;
inline constexpr TMsgButtons mbYesNoCancel = mbYesNo | TMsgButton::Cancel;

struct TMessage {
  TMsgKind Kind = TMsgKind::Information;
  std::string Text;
  // A set without an answering button is shown with OK.
  TMsgButtons Buttons = mbOK;
  int32_t HelpContext = 0;
  // Empty: the application's title.
  std::string Caption;
  // The screen y of the box's top; none: the toolkit places it.
  std::optional<int> Top;
};

// The buttons as shown: `Buttons`, with OK when it has no answering button.
TMsgButtons ShownButtons(const TMessage& message);
TMsgButton DefaultButton(const TMessage& message);
// "Yes", "No", "OK", "Cancel", "All", "Help"; empty for None.
const char* ButtonName(TMsgButton button);
// "Error", "Warning", "Information", "Confirmation".
const char* KindName(TMsgKind kind);

// The handler answers one of the shown buttons other than Help.
using TMessageHandler = std::function<TMsgButton(const TMessage&)>;
// Installs `handler` (empty: the standard-error default) and returns the
// handler it replaces.
TMessageHandler SetMessageHandler(TMessageHandler handler);

TMsgButton MessageDlg(const TMessage& message);
TMsgButton MessageDlg(const std::string& text, TMsgKind kind, TMsgButtons buttons, int32_t helpContext = 0);

// The platform's warning sound for a refused key or gesture. Without a
// handler it is silent: a run without a window has nobody to alert.
using TBeepHandler = std::function<void()>;
TBeepHandler SetBeepHandler(TBeepHandler handler);
void Beep();

}  // namespace tavlin

Q_DECLARE_OPERATORS_FOR_FLAGS(tavlin::TMsgButtons)
