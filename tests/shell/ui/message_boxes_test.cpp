// The real message boxes behind the seam: the buttons asked for, the
// answer of each, Help that does not close the box, and Escape.
#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QtTest/QTest>

#include "harness/seams.h"
#include "shell/ui/message_boxes.h"
#include "shell/ui/widget_app.h"

namespace tavlin {
namespace {

class MessageBoxesTest : public test::TWidgetTest {
protected:
  // Runs the box through the seam and does `act` on it once it is shown.
  TMsgButton Show(const TMessage& message, std::function<void(TMessageDialog&)> act) {
    // The timer is armed before MessageDlg because that call returns only once the box is
    // answered, so act has to run from the box's own event loop. The lambda keeps its own copy of
    // act; whatever act captured by reference is still alive, since Show has not returned by then.
    QTimer::singleShot(0, [act] {
      auto* box = dynamic_cast<TMessageDialog*>(QApplication::activeModalWidget());
      ASSERT_TRUE(box);
      act(*box);
    });
    return MessageDlg(message);
  }
  static QPushButton* Button(TMessageDialog& box, const char* name) {
    return box.findChild<QPushButton*>(QLatin1String(name));
  }

  TDesktopMessages Desktop;
};

TEST_F(MessageBoxesTest, EachButtonAnswersItself) {
  // The message text is Windows-1252, where é is the single byte E9, while the label is compared
  // with decoded text.
  const TMessage question{
      TMsgKind::Confirmation, "Save changes to \xe9t\xe9.equ?", mbYesNoCancel | TMsgButton::Help, 280, {}, {}};
  for (const char* name : {"Yes", "No", "Cancel"}) {
    QStringList shown;
    const TMsgButton answer = Show(question, [&](TMessageDialog& box) {
      for (QAbstractButton* button : box.Buttons().buttons()) shown << button->objectName();
      EXPECT_EQ(box.findChild<QLabel*>("Text")->text(), QString::fromUtf8("Save changes to été.equ?"));
      EXPECT_EQ(box.windowTitle(), "Tavlin 2.0");
      Button(box, name)->click();
    });
    EXPECT_EQ(QString::fromLatin1(ButtonName(answer)), name);
    // Sorted so that the check covers which buttons exist and not the order in which the button
    // box hands them out.
    shown.sort();
    EXPECT_EQ(shown, (QStringList{"Cancel", "Help", "No", "Yes"}));
  }
}

TEST_F(MessageBoxesTest, HelpShowsTheContextAndKeepsTheBoxOpen) {
  // Made before the box opens, so that it is there to record the request when Help is pressed.
  test::TRecordingHelp help;
  const TMessage question{TMsgKind::Confirmation, "Add?", mbYesNo | TMsgButton::Help, 1510, {}, {}};
  // Help is pressed first and No second, within one run of the box: had Help ended the box, the
  // answer could not be No.
  const TMsgButton answer = Show(question, [](TMessageDialog& box) {
    Button(box, "Help")->click();
    EXPECT_TRUE(box.isVisible());
    Button(box, "No")->click();
  });
  EXPECT_EQ(answer, TMsgButton::No);
  ASSERT_EQ(help.Requests().size(), 1u);
  EXPECT_EQ(help.Requests()[0].Context, 1510);
}

TEST_F(MessageBoxesTest, EnterPressesTheDefaultAndEscapeOnlyCancels) {
  struct TCase {
    TMsgButtons Buttons;
    Qt::Key Key;
    TMsgButton Answer;
  };
  // Return takes Yes as the default. Escape gives Cancel where the box has one and OK where that
  // is the only button.
  for (const TCase& c :
       {TCase{mbYesNo, Qt::Key_Return, TMsgButton::Yes}, TCase{mbYesNoCancel, Qt::Key_Escape, TMsgButton::Cancel},
        TCase{mbOK, Qt::Key_Escape, TMsgButton::OK}, TCase{mbYesNo, Qt::Key_Escape, TMsgButton::No}}) {
    const TMessage message{TMsgKind::Warning, "Text", c.Buttons, 0, {}, {}};
    const TMsgButton answer = Show(message, [&](TMessageDialog& box) {
      QTest::keyClick(&box, c.Key);
      // A Yes/No box ignores Escape; the test then answers No itself.
      if (box.isVisible()) Button(box, "No")->click();
    });
    EXPECT_EQ(answer, c.Answer) << ButtonName(c.Answer);
  }
}

}  // namespace
}  // namespace tavlin
