/*
 * Shows the program's messages as modal dialogs and sounds its beeps through Qt. TDesktopMessages
 * installs a handler for each and keeps the ones it replaced. The message handler runs a
 * TMessageDialog and returns the button stored in Pressed, which is set by a click or by reject().
 */
#include "shell/ui/message_boxes.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

#include "shell/ui/app_window.h"
#include "support/help_viewer.h"
#include "support/text_codec.h"

namespace tavlin {

namespace {

QStyle::StandardPixmap IconOf(TMsgKind kind) {
  switch (kind) {
    case TMsgKind::Error: return QStyle::SP_MessageBoxCritical;
    case TMsgKind::Warning: return QStyle::SP_MessageBoxWarning;
    case TMsgKind::Information: return QStyle::SP_MessageBoxInformation;
    case TMsgKind::Confirmation: return QStyle::SP_MessageBoxQuestion;
  }
  return QStyle::SP_MessageBoxInformation;
}

// The buttons that end the box, in the order they are added. Help is not among them because it
// leaves the box open and is added separately. A new answering button must be listed here, or it
// won't be shown.
constexpr TMsgButton Answering[] = {TMsgButton::Yes, TMsgButton::No, TMsgButton::OK, TMsgButton::Cancel,
                                    TMsgButton::All};

QString Caption(TMsgButton button) {
  switch (button) {
    case TMsgButton::Yes: return QStringLiteral("&Yes");
    case TMsgButton::No: return QStringLiteral("&No");
    case TMsgButton::All: return QStringLiteral("&All");
    case TMsgButton::Help: return QStringLiteral("&Help");
    default: return QString::fromLatin1(ButtonName(button));
  }
}

}  // namespace

// The message is copied because reject() needs its buttons later, when the caller's object need
// not exist any more.
TMessageDialog::TMessageDialog(const TMessage& message, QWidget* parent) : QDialog(parent), Message(message) {
  setObjectName(QStringLiteral("MessageBox"));
  setWindowTitle(message.Caption.empty() ? QString::fromLatin1(ApplicationTitle) : FromWindows1252(message.Caption));
  auto* column = new QVBoxLayout(this);
  auto* row = new QHBoxLayout;
  auto* icon = new QLabel;
  const int size = style()->pixelMetric(QStyle::PM_MessageBoxIconSize);
  icon->setPixmap(style()->standardIcon(IconOf(message.Kind)).pixmap(size, size));
  row->addWidget(icon, 0, Qt::AlignTop);
  auto* text = new QLabel(FromWindows1252(message.Text));
  text->setObjectName(QStringLiteral("Text"));
  text->setWordWrap(true);
  // Left to itself a QLabel guesses the format, and a message containing something like "<b>"
  // could be shown as markup.
  text->setTextFormat(Qt::PlainText);
  row->addWidget(text, 1);
  column->addLayout(row);
  Box = new QDialogButtonBox;
  const TMsgButtons shown = ShownButtons(message);
  const TMsgButton preferred = DefaultButton(message);
  for (TMsgButton button : Answering) {
    if (!shown.testFlag(button)) continue;
    QPushButton* push = Box->addButton(Caption(button), QDialogButtonBox::AcceptRole);
    push->setObjectName(QLatin1String(ButtonName(button)));
    push->setDefault(button == preferred);
    // The button is captured by value, as the loop variable is gone by the time of the click.
    // Pressed feeds Answer(), and done() makes exec() return the same value as an int.
    connect(push, &QPushButton::clicked, this, [this, button] {
      Pressed = button;
      done(static_cast<int>(button));
    });
  }
  if (shown.testFlag(TMsgButton::Help)) {
    QPushButton* help = Box->addButton(Caption(TMsgButton::Help), QDialogButtonBox::HelpRole);
    help->setObjectName(QStringLiteral("Help"));
    // Push buttons in a QDialog are auto-default, so Help would otherwise become the default
    // button on getting the focus.
    help->setAutoDefault(false);
    // A copy for the lambda, which runs after the constructor's reference to the message has
    // ended.
    const int32_t context = message.HelpContext;
    connect(help, &QPushButton::clicked, this, [context] { ShowHelpContext(context); });
  }
  column->addWidget(Box);
  if (message.Top) {
    adjustSize();
    move(x(), *message.Top);
  }
}

// Escape and the window's close button both arrive here. Help is masked out before the comparison,
// so OK with Help still answers OK, while Yes with No finds no answer and the box stays open.
void TMessageDialog::reject() {
  const TMsgButtons shown = ShownButtons(Message);
  TMsgButton answer = TMsgButton::None;
  if (shown.testFlag(TMsgButton::Cancel))
    answer = TMsgButton::Cancel;
  else if ((shown & ~TMsgButtons(TMsgButton::Help)) == TMsgButtons(TMsgButton::OK))
    answer = TMsgButton::OK;
  if (answer == TMsgButton::None) return;
  Pressed = answer;
  done(static_cast<int>(answer));
}

TDesktopMessages::TDesktopMessages() {
  PreviousMessages = SetMessageHandler([](const TMessage& message) {
    TMessageDialog box(message, QApplication::activeWindow());
    box.exec();
    // If the box ends without an answer, the default button stands in, so the caller gets a button
    // that the message provides for.
    return box.Answer() == TMsgButton::None ? DefaultButton(message) : box.Answer();
  });
  PreviousBeep = SetBeepHandler([] { QApplication::beep(); });
}

TDesktopMessages::~TDesktopMessages() {
  // Puts back what was installed before, so nested objects must be destroyed in the reverse order
  // of their creation.
  SetMessageHandler(std::move(PreviousMessages));
  SetBeepHandler(std::move(PreviousBeep));
}

}  // namespace tavlin
