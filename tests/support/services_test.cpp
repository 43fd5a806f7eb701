// The clock, the message-loop yield, the help viewer and the file dialogs.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "harness/seams.h"
#include "support/clock.h"
#include "support/file_dialog.h"
#include "support/help_viewer.h"
#include "support/message_loop.h"

namespace tavlin {
namespace {

using test::TRecordingHelp;
using test::TScriptedClock;
using test::TScriptedFileDialogs;
using test::TScriptedYield;
using testing::ElementsAre;

// Two readings may be equal, so the check allows no progress but no step back.
TEST(Clock, TheDefaultClockNeverGoesBack) {
  const int64_t first = TickCount();
  EXPECT_GE(TickCount(), first);
}

TEST(Clock, AScriptedClockStepsAndRestoresTheDefault) {
  {
    // A reading returns the current time and then adds the step: 1000, 1003, and 1006 waiting.
    // Advancing by 100 makes the third reading 1106. The default clock returns when this object
    // leaves the block.
    TScriptedClock clock(1000);
    clock.SetStep(3);
    EXPECT_EQ(TickCount(), 1000);
    EXPECT_EQ(TickCount(), 1003);
    clock.Advance(100);
    EXPECT_EQ(TickCount(), 1106);
    EXPECT_EQ(clock.Readings(), 3);
  }
  EXPECT_LT(TickCount(), 1000000000);
}

TEST(MessageLoop, ThrottledCallsRunTheLoopOncePerInterval) {
  TScriptedClock clock(500);
  TScriptedYield loop;
  EXPECT_FALSE(ProcessMessages());  // the first call after installing runs
  EXPECT_EQ(loop.Runs(), 1);
  // One millisecond short of the interval the loop is skipped; the next millisecond lets it run.
  // TYieldMode::Now ignores the interval, as the last call shows without any advance.
  clock.Advance(YieldIntervalMs - 1);
  EXPECT_FALSE(ProcessMessages());
  EXPECT_EQ(loop.Runs(), 1);
  clock.Advance(1);
  ProcessMessages();
  EXPECT_EQ(loop.Runs(), 2);
  ProcessMessages(TYieldMode::Now);
  EXPECT_EQ(loop.Runs(), 3);
}

TEST(MessageLoop, EscapeGetsThroughTheThrottleOnce) {
  TScriptedClock clock;
  TScriptedYield loop;
  ProcessMessages();
  // Escape pressed while the loop runs is answered by that very call.
  clock.Advance(YieldIntervalMs);
  loop.PressEscape();
  EXPECT_TRUE(ProcessMessages());
  // A cancel asked by a key handler outside the loop is answered by the
  // next call, though the throttle skips the loop.
  RequestCancel();
  EXPECT_TRUE(ProcessMessages());
  EXPECT_EQ(loop.Runs(), 2);
  // The cancel was used up by the call that reported it, so neither this call nor a later full run
  // reports it again.
  EXPECT_FALSE(ProcessMessages());
  clock.Advance(YieldIntervalMs);
  EXPECT_FALSE(ProcessMessages());
}

TEST(MessageLoop, WorkInsideTheLoopDoesNotRunItAgain) {
  TScriptedClock clock;
  // With the clock stepping a whole interval at each reading, the throttle cannot be what stops
  // the nested run.
  clock.SetStep(YieldIntervalMs);
  TScriptedYield loop;
  bool nestedCancel = false;
  loop.WhenRun([&] {
    // The nested call takes the cancel and returns true, which leaves nothing for the outer call
    // to report. The run count of 1 shows that it did not enter the loop again, even with
    // TYieldMode::Now.
    RequestCancel();
    nestedCancel = ProcessMessages(TYieldMode::Now);
  });
  EXPECT_FALSE(ProcessMessages());
  EXPECT_TRUE(nestedCancel);
  EXPECT_EQ(loop.Runs(), 1);
}

TEST(MessageLoop, WithoutAYieldFunctionNothingIsCancelled) {
  EXPECT_FALSE(ProcessMessages(TYieldMode::Now));
  // A requested cancel does not depend on a yield function: the next call still reports it.
  RequestCancel();
  EXPECT_TRUE(ProcessMessages());
}

TEST(HelpViewer, TheDefaultRecordsAndTheStandInCollects) {
  ShowHelpContext(1510);
  EXPECT_EQ(LastHelpRequest(), (THelpRequest{THelpCommand::Context, 1510, ""}));
  TRecordingHelp help;
  ShowHelpContext(260);
  ShowHelp({THelpCommand::KeywordSearch, 0, ""});
  ShowHelp({THelpCommand::Quit, 0, ""});
  EXPECT_THAT(help.Requests(),
              ElementsAre(THelpRequest{THelpCommand::Context, 260, ""},
                          THelpRequest{THelpCommand::KeywordSearch, 0, ""}, THelpRequest{THelpCommand::Quit, 0, ""}));
  // While the recorder is in place the default sees nothing, so its last request is still the one
  // made before.
  EXPECT_EQ(LastHelpRequest()->Context, 1510);
}

TEST(FileDialog, WithoutAHandlerEveryDialogIsCancelled) {
  EXPECT_EQ(RunFileDialog({TFileDialogKind::Save, "Save As", "", "a.equ", "", 400}), std::nullopt);
}

TEST(FileDialog, ScriptedDialogsRecordAndAnswerInTurn) {
  TScriptedFileDialogs dialogs;
  dialogs.Choose("/home/ann/b.rtf");
  dialogs.Cancel();
  const TFileDialogRequest request{TFileDialogKind::Save, "Save As RTF", "RTF (*.rtf)|*.rtf|All files (*.*)|*.*",
                                   "/home/ann/b.rtf",     ".rtf",        420};
  EXPECT_EQ(RunFileDialog(request), "/home/ann/b.rtf");
  EXPECT_EQ(RunFileDialog(request), std::nullopt);
  // Both scripted answers are spent, so this dialog counts as cancelled, yet its request is still
  // recorded.
  EXPECT_EQ(RunFileDialog(request), std::nullopt);
  ASSERT_EQ(dialogs.Requests().size(), 3u);
  EXPECT_EQ(dialogs.Requests()[0].Title, "Save As RTF");
  EXPECT_EQ(dialogs.Requests()[0].HelpContext, 420);
}

TEST(FileDialog, ClassicFiltersBecomeQtNameFilters) {
  EXPECT_THAT(QtNameFilters("Math files (*.equ)|*.equ|All files (*.*)|*.*"),
              ElementsAre("Math files (*.equ)", "All files (*.*)"));
  // Captions and patterns alternate between the bars. A caption without its pattern gets it
  // appended, with semicolons turned into spaces; a last caption that has no pattern is dropped.
  EXPECT_THAT(QtNameFilters("Documents|*.equ;*.rul|Texts (*.txt)|*.txt|dangling"),
              ElementsAre("Documents (*.equ *.rul)", "Texts (*.txt)"));
  EXPECT_THAT(QtNameFilters(""), ElementsAre());
}

}  // namespace
}  // namespace tavlin
