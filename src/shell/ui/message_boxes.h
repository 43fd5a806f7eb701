// The desktop's side of the message-box and beep seams: real modal boxes
// with the kind's icon, the buttons asked for and a Help button that shows
// the box's help context without closing it.
//
// Enter presses the default button; Escape answers Cancel when the box
// has it, OK in a box that has only OK, and is ignored otherwise, so a
// question is never answered by accident.
#pragma once

#include <memory>

#include <QDialog>

#include "support/message_box.h"

class QDialogButtonBox;

namespace tavlin {

// The box for one message, not yet shown; exec() answers the button (as
// an int of TMsgButton).
class TMessageDialog : public QDialog {
public:
  explicit TMessageDialog(const TMessage& message, QWidget* parent = nullptr);

  TMsgButton Answer() const { return Pressed; }
  QDialogButtonBox& Buttons() const { return *Box; }

  void reject() override;

private:
  TMessage Message;
  QDialogButtonBox* Box;
  TMsgButton Pressed = TMsgButton::None;
};

// Installs the boxes and the beep while it lives.
class TDesktopMessages {
public:
  TDesktopMessages();
  ~TDesktopMessages();
  TDesktopMessages(const TDesktopMessages&) = delete;
  TDesktopMessages& operator=(const TDesktopMessages&) = delete;

private:
  TMessageHandler PreviousMessages;
  TBeepHandler PreviousBeep;
};

}  // namespace tavlin
