#include "support/message_box.h"

#include <stdexcept>

#include <gtest/gtest.h>

#include "harness/seams.h"

namespace tavlin {
namespace {

using test::TCountedBeeps;
using test::TScriptedMessages;

TMessage Box(TMsgButtons buttons) {
  TMessage message;
  message.Buttons = buttons;
  return message;
}

TEST(MessageBox, DefaultButtonIsTheFirstAnsweringButton) {
  struct Row {
    TMsgButtons Buttons;
    TMsgButton Default;
    TMsgButtons Shown;
  };
  // Help and All do not count as answers. Cancel with All therefore defaults to Cancel and needs
  // no added OK, while Help alone gets one.
  const Row rows[] = {
      {mbOK, TMsgButton::OK, mbOK},
      {mbOK | TMsgButton::Help, TMsgButton::OK, mbOK | TMsgButton::Help},
      {mbOKCancel, TMsgButton::OK, mbOKCancel},
      {mbYesNo | TMsgButton::Help, TMsgButton::Yes, mbYesNo | TMsgButton::Help},
      {mbYesNoCancel, TMsgButton::Yes, mbYesNoCancel},
      {TMsgButtons(TMsgButton::Cancel) | TMsgButton::All, TMsgButton::Cancel,
       TMsgButtons(TMsgButton::Cancel) | TMsgButton::All},
      // No answering button: the box still shows OK.
      {TMsgButton::Help, TMsgButton::OK, mbOK | TMsgButton::Help},
      {TMsgButtons(), TMsgButton::OK, mbOK},
  };
  for (const Row& row : rows) {
    EXPECT_EQ(DefaultButton(Box(row.Buttons)), row.Default) << row.Buttons.toInt();
    EXPECT_EQ(ShownButtons(Box(row.Buttons)), row.Shown) << row.Buttons.toInt();
  }
}

TEST(MessageBox, WithoutAHandlerTheMessageGoesToStandardError) {
  testing::internal::CaptureStderr();
  EXPECT_EQ(MessageDlg("Export complete", TMsgKind::Information, mbOK), TMsgButton::OK);
  // The Windows-1252 byte 0xE9 must come out as the UTF-8 pair C3 A9. The chosen button is printed
  // here, but not for the box above that has only OK.
  EXPECT_EQ(MessageDlg("caf\xE9.equ has changed, save file?", TMsgKind::Confirmation, mbYesNoCancel), TMsgButton::Yes);
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "Information: Export complete\n"
            "Confirmation: caf\xC3\xA9.equ has changed, save file? (Yes)\n");
}

TEST(MessageBox, ScriptedMessagesRecordAndAnswerInTurn) {
  TScriptedMessages messages;
  messages.Answer(TMsgButton::No);
  messages.Answer(TMsgButton::Cancel);
  EXPECT_EQ(MessageDlg("first", TMsgKind::Confirmation, mbYesNo | TMsgButton::Help, 280), TMsgButton::No);
  TMessage second;
  second.Kind = TMsgKind::Confirmation;
  second.Text = "Cancel calculation?";
  second.Caption = "Analyzing interrupted";
  second.Buttons = mbOKCancel;
  EXPECT_EQ(MessageDlg(second), TMsgButton::Cancel);
  // Both queued answers are used up by now, so the box falls back to its OK button.
  EXPECT_EQ(MessageDlg("third", TMsgKind::Error, mbOK), TMsgButton::OK);
  ASSERT_EQ(messages.Messages().size(), 3u);
  const TMessage& first = messages.Messages()[0];
  EXPECT_EQ(first.Kind, TMsgKind::Confirmation);
  EXPECT_EQ(first.Text, "first");
  EXPECT_EQ(first.Buttons, mbYesNo | TMsgButton::Help);
  EXPECT_EQ(first.HelpContext, 280);
  EXPECT_EQ(messages.Messages()[1].Caption, "Analyzing interrupted");
  // Only() insists on a single recorded message, and there are three.
  EXPECT_THROW(messages.Only(), std::logic_error);
}

TEST(MessageBox, ScriptedAnswersMustBeButtonsOfTheBox) {
  TScriptedMessages messages;
  messages.Answer(TMsgButton::Yes);
  messages.Answer(TMsgButton::Help);
  EXPECT_THROW(MessageDlg("x", TMsgKind::Error, mbOKCancel), std::logic_error);
  // Help is a button of this box, yet it cannot be the answer that closes it.
  EXPECT_THROW(MessageDlg("y", TMsgKind::Error, mbOK | TMsgButton::Help), std::logic_error);
}

TEST(MessageBox, StandInsNestAndRestoreTheHandlerTheyReplaced) {
  TScriptedMessages outer;
  {
    TScriptedMessages inner;
    MessageDlg("inner", TMsgKind::Warning, mbOK, 7);
    EXPECT_EQ(inner.Only().Text, "inner");
  }
  MessageDlg("outer", TMsgKind::Warning, mbOK);
  EXPECT_EQ(outer.Only().Text, "outer");
}

TEST(MessageBox, BeepGoesToTheInstalledHandler) {
  // This beep comes before the counter exists, so the count below is 2 and not 3.
  Beep();  // silent without a handler
  TCountedBeeps beeps;
  Beep();
  Beep();
  EXPECT_EQ(beeps.Count(), 2);
}

}  // namespace
}  // namespace tavlin
