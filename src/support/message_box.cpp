/*
 * Passes messages and beeps to handlers that can be swapped at run time, one slot for each.
 * MessageDlg with separate arguments packs them into a TMessage and calls the other form, which
 * runs the installed handler or else prints to standard error and answers the default button. That
 * answer rests on ShownButtons, so a printed message and a handler using the same functions agree
 * on it.
 */
#include "support/message_box.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <utility>

#include "support/text_codec.h"

namespace tavlin {

namespace {

// The order in which a box shows its answering buttons.
constexpr std::array<TMsgButton, 5> AnswerOrder = {TMsgButton::Yes, TMsgButton::No, TMsgButton::OK, TMsgButton::Cancel,
                                                   TMsgButton::All};

// The slot is built on first use, so a handler can be installed even while other static objects
// are being initialised. The reference lets SetMessageHandler exchange it in place.
TMessageHandler& InstalledMessageHandler() {
  static TMessageHandler handler;
  return handler;
}

TBeepHandler& InstalledBeepHandler() {
  static TBeepHandler handler;
  return handler;
}

TMsgButton ReportOnStandardError(const TMessage& message) {
  const TMsgButton answer = DefaultButton(message);
  std::string line = std::string(KindName(message.Kind)) + ": " + message.Text;
  // Only a question shows the answer taken for it: a Yes/No box with the text "Go on?" prints
  // "Confirmation: Go on? (Yes)".
  if (message.Kind == TMsgKind::Confirmation) line += std::string(" (") + ButtonName(answer) + ")";
  std::fprintf(stderr, "%s\n", FromWindows1252(line).toLocal8Bit().constData());
  return answer;
}

}  // namespace

TMsgButtons ShownButtons(const TMessage& message) {
  TMsgButtons shown = message.Buttons;
  const bool answers =
      std::any_of(AnswerOrder.begin(), AnswerOrder.end(), [&](TMsgButton button) { return shown.testFlag(button); });
  // Help is not in AnswerOrder, so a box with Help alone (32) becomes Help and OK (36).
  if (!answers) shown |= TMsgButton::OK;
  return shown;
}

TMsgButton DefaultButton(const TMessage& message) {
  const TMsgButtons shown = ShownButtons(message);
  for (TMsgButton button : AnswerOrder)
    if (shown.testFlag(button)) return button;
  // Not reached in practice, since ShownButtons leaves at least one button of AnswerOrder set.
  return TMsgButton::OK;
}

const char* ButtonName(TMsgButton button) {
  switch (button) {
    case TMsgButton::Yes: return "Yes";
    case TMsgButton::No: return "No";
    case TMsgButton::OK: return "OK";
    case TMsgButton::Cancel: return "Cancel";
    case TMsgButton::All: return "All";
    case TMsgButton::Help: return "Help";
    case TMsgButton::None: break;
  }
  return "";
}

const char* KindName(TMsgKind kind) {
  switch (kind) {
    case TMsgKind::Error: return "Error";
    case TMsgKind::Warning: return "Warning";
    case TMsgKind::Information: return "Information";
    case TMsgKind::Confirmation: return "Confirmation";
  }
  return "";
}

TMessageHandler SetMessageHandler(TMessageHandler handler) {
  return std::exchange(InstalledMessageHandler(), std::move(handler));
}

TMsgButton MessageDlg(const TMessage& message) {
  // A copy, so that a handler may install another while it runs.
  const TMessageHandler handler = InstalledMessageHandler();
  return handler ? handler(message) : ReportOnStandardError(message);
}

TMsgButton MessageDlg(const std::string& text, TMsgKind kind, TMsgButtons buttons, int32_t helpContext) {
  TMessage message;
  message.Kind = kind;
  message.Text = text;
  message.Buttons = buttons;
  message.HelpContext = helpContext;
  return MessageDlg(message);
}

TBeepHandler SetBeepHandler(TBeepHandler handler) {
  return std::exchange(InstalledBeepHandler(), std::move(handler));
}

void Beep() {
  // The local copy keeps the running handler alive if it installs another.
  if (const TBeepHandler handler = InstalledBeepHandler()) handler();
}

}  // namespace tavlin
