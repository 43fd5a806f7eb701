/*
 * Checks that recorded keyboard and mouse events reach the target one at a time and in order, and
 * are held back while something else is running. The fixture ties a recording target and a
 * recording view to a real queue. A test feeds the queue through its Record calls, holds it by
 * setting Target.Engines, and releases it with ProcessInput. To make events arrive in the middle
 * of an edit, During runs code inside an application and a scripted yield delivers input when the
 * message loop runs. The lines gathered in Target.Applied are then compared with the expected
 * ones.
 */
#include "editing/input_queue.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <functional>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "editing/recording_view.h"
#include "harness/seams.h"
#include "persist/key_list.h"
#include "support/message_loop.h"

namespace tavlin::input {
namespace {

using test::TCountedBeeps;
using test::TRecordingView;
using test::TScriptedYield;

// Applies nothing, records everything: one line per record, and whether it
// was applied inside another, with the caret showing or the queue idle.
class TRecordingTarget : public TInputTarget {
public:
  explicit TRecordingTarget(const TRecordingView& view) : View(view) {}

  // The result tells the queue whether the key was used up; if so, the key press that follows is
  // not typed. Tests choose such keys through Consumed.
  bool KeyDown(const TQKeyDown& key) override {
    Enter("down " + std::to_string(key.Key) + (key.Shift ? "+" + std::to_string(key.Shift) : ""));
    return std::find(Consumed.begin(), Consumed.end(), key.Key) != Consumed.end();
  }
  // The short cut is printed in hex, so typing "a" gives "char a 0x41", where 0x41 is the code of
  // the key-down before it.
  void KeyPress(const TQKeyPress& key, uint16_t shortCut) override {
    std::ostringstream line;
    line << "char " << static_cast<char>(key.Char) << " 0x" << std::hex << shortCut;
    Enter(line.str());
  }
  void MouseDown(const TQMouseDown& m) override { Enter("mouse-down " + Mouse(m)); }
  void MouseUp(const TQMouseUp& m) override { Enter("mouse-up " + Mouse(m)); }
  void DblClick(const TQMouseDblClick&) override { Enter("double-click"); }
  bool EnginesRunning() const override { return Engines; }

  // What applying a record does beyond recording it (a long edit that lets
  // the message loop run, a close, an error).
  std::function<void()> During;
  std::vector<std::string> Applied;
  std::vector<uint16_t> Consumed;
  // While this is true the queue only records. Setting it to false applies nothing by itself;
  // ProcessInput has to be called as well, as EnginesEnd() does.
  bool Engines = false;
  int Depth = 0;
  // Counts records that arrive while another is still being applied. The tests of input during an
  // edit expect it to stay 0.
  int NestedApplications = 0;
  int AppliedWithCaret = 0;

private:
  // Button, shift state, then the point: a left press without shift at (5, 6) reads "0 0 5,6".
  static std::string Mouse(const TQMouseObj& m) {
    return std::to_string(m.Button) + " " + std::to_string(m.Shift) + " " + std::to_string(m.X) + "," +
           std::to_string(m.Y);
  }
  void Enter(const std::string& line) {
    if (Depth > 0) ++NestedApplications;
    if (View.CaretVisible()) ++AppliedWithCaret;
    // The line is added before the action runs, so an action finds its own record in Applied, and
    // a record whose action throws is listed too.
    Applied.push_back(line);
    ++Depth;
    // The destructor lowers Depth even when the action throws. Otherwise every later application
    // in that test would be counted as nested.
    struct TLeave {
      int& Depth;
      ~TLeave() { --Depth; }
    } leave{Depth};
    // A copy: the action may replace itself.
    const std::function<void()> during = During;
    if (during) during();
  }

  const TRecordingView& View;
};

class InputQueue : public ::testing::Test {
protected:
  // The order of these three matters: Target keeps a reference to View, and Queue is built from
  // both, so View is made first and destroyed last.
  TRecordingView View;
  TRecordingTarget Target{View};
  TInputQueue Queue{Target, View};

  // Types the characters as a key-down and a key press each.
  void Type(const std::string& text) {
    for (char c : text) {
      // The key code is the upper-case character, so "a" is sent as key 65, while digits and "+"
      // keep their own codes. The cast is needed because toupper is undefined for negative char
      // values.
      Queue.RecordKeyDown(static_cast<uint16_t>(std::toupper(static_cast<unsigned char>(c))), 0, false);
      Queue.RecordKeyPress(static_cast<uint8_t>(c));
    }
  }
  // The lines that Type() should lead to when no key is consumed: "a" gives "down 65" and "char a
  // 0x41".
  std::vector<std::string> Typed(const std::string& text) {
    std::vector<std::string> lines;
    for (char c : text) {
      std::ostringstream press;
      const int key = std::toupper(static_cast<unsigned char>(c));
      press << "char " << c << " 0x" << std::hex << key;
      lines.push_back("down " + std::to_string(key));
      lines.push_back(press.str());
    }
    return lines;
  }
  void EnginesEnd() {
    Target.Engines = false;
    Queue.ProcessInput();
  }
};

// Order and the busy state

TEST_F(InputQueue, AnIdleWindowAppliesEachEventAtOnceWithTheCaretHidden) {
  Type("ab");
  EXPECT_EQ(Target.Applied, Typed("ab"));
  EXPECT_EQ(Queue.Count(), 0);
  EXPECT_EQ(Target.AppliedWithCaret, 0);
  EXPECT_TRUE(View.CaretVisible());
  EXPECT_FALSE(Queue.Busy());
}

TEST_F(InputQueue, TypingWhileEnginesRunIsAppliedInOrderWhenTheyEnd) {
  Target.Engines = true;
  Type("x3+");
  EXPECT_TRUE(Target.Applied.empty());
  // Three characters make six records, a key-down and a key press each.
  EXPECT_EQ(Queue.Count(), 6);
  EnginesEnd();
  EXPECT_EQ(Target.Applied, Typed("x3+"));
  EXPECT_EQ(Queue.Count(), 0);
}

TEST_F(InputQueue, EventsThatArriveDuringAnEditWaitForItAndKeepTheirOrder) {
  TScriptedYield loop;
  // Typing the "a" is a long edit whose message loop delivers two more
  // keys; their own edits let the loop run again and it delivers nothing.
  Target.During = [&] {
    // The action runs for each record, but only the second line, the key press of "a", starts the
    // long edit. The key-down before it and the records after it return here.
    if (Target.Applied.size() != 2) return;
    loop.WhenRun([&] {
      // The script is cleared before typing; otherwise a later run of the loop would deliver "bc"
      // again.
      loop.WhenRun(nullptr);
      Type("bc");
    });
    (void)ProcessMessages(TYieldMode::Now);
    // Both keys are waiting as four records, which shows that none was applied inside the edit.
    EXPECT_EQ(Queue.Count(), 4);
  };
  Type("a");
  EXPECT_EQ(Target.Applied, Typed("abc"));
  EXPECT_EQ(Target.NestedApplications, 0);
}

TEST_F(InputQueue, TheLoopRunsBeforeTheQueueTurnsBusyAndBeforeItTurnsIdle) {
  TScriptedYield loop;
  std::vector<bool> busyAtRuns;
  loop.WhenRun([&] { busyAtRuns.push_back(Queue.Busy()); });
  // One run has already happened when the record is applied. The second follows the application,
  // which makes the two entries expected below.
  Target.During = [&] { EXPECT_EQ(loop.Runs(), 1); };
  Queue.RecordDblClick();
  // Both runs see the queue busy: what they deliver is only recorded.
  EXPECT_EQ(busyAtRuns, (std::vector<bool>{true, true}));
  EXPECT_FALSE(Queue.Busy());
}

TEST_F(InputQueue, AnEventDeliveredAsTheQueueTurnsBusyComesAfterTheRecordBeingTaken) {
  TScriptedYield loop;
  loop.WhenRun([&] {
    // The loop runs again before the queue turns idle, so without this the mouse-down would be
    // delivered a second time.
    loop.WhenRun(nullptr);
    Queue.RecordMouseDown(mbLeft, 0, 5, 6);
  });
  Queue.RecordDblClick();
  EXPECT_EQ(Target.Applied, (std::vector<std::string>{"double-click", "mouse-down 0 0 5,6"}));
  EXPECT_EQ(Target.NestedApplications, 0);
}

TEST_F(InputQueue, ARecordThatRaisesLeavesTheQueueIdleAndTheCaretShown) {
  Target.Engines = true;
  Type("ab");
  Target.During = [&] { throw std::runtime_error("edit failed"); };
  Target.Engines = false;
  EXPECT_THROW(Queue.ProcessInput(), std::runtime_error);
  EXPECT_FALSE(Queue.Busy());
  EXPECT_TRUE(View.CaretVisible());
  // Of the four records the one that threw has already left the queue, so it is not tried again.
  EXPECT_EQ(Queue.Count(), 3);
  Target.During = nullptr;
  Queue.ProcessInput();
  // One line comes from the record that threw and three from those applied now.
  EXPECT_EQ(Target.Applied.size(), 4u);
}

TEST_F(InputQueue, ALongCommandOfTheWindowHoldsTheQueueUntilItHasEnded) {
  {
    TInputQueue::TBusyMark command(Queue);
    Type("a");
    EXPECT_TRUE(Target.Applied.empty());
    // Finish() ends the busy state but applies nothing, and neither does the end of the scope. The
    // held keys wait for the explicit ProcessInput below.
    command.Finish();
  }
  EXPECT_TRUE(Target.Applied.empty());
  Queue.ProcessInput();
  EXPECT_EQ(Target.Applied, Typed("a"));
}

// Key-downs and key presses

TEST_F(InputQueue, AKeyPressIsTypedOnlyWhenItsKeyDownWasNotConsumed) {
  // Right is consumed, so its "r" must not appear and its short cut reads 0. Shift+A is not
  // consumed and gives 0x2041, the key code 0x41 with the shift bit 0x2000.
  Target.Consumed = {vkRight};
  Queue.RecordKeyDown(vkRight, 0, false);
  EXPECT_EQ(Queue.LastShortCut(), 0);
  Queue.RecordKeyPress('r');
  Queue.RecordKeyDown('A', ssShift, false);
  EXPECT_EQ(Queue.LastShortCut(), ShortCutOf('A', ssShift));
  Queue.RecordKeyPress('A');
  EXPECT_EQ(Target.Applied, (std::vector<std::string>{"down 39", "down 65+1", "char A 0x2041"}));
}

TEST_F(InputQueue, AKeyWithoutAVirtualKeyCodeStillTypesItsCharacter) {
  Target.Consumed = {vkRight};
  Queue.RecordKeyDown(vkRight, 0, false);
  // A key-down with code 0 still replaces the consumed Right as the latest key; without it the
  // character would be dropped as belonging to Right.
  Queue.RecordKeyDown(0, 0, false);
  Queue.RecordKeyPress(0xE9);
  ASSERT_EQ(Target.Applied.size(), 3u);
  EXPECT_EQ(Target.Applied[2], "char \xE9 0x0");
}

TEST_F(InputQueue, AKeyDownKeepsItsFields) {
  Target.Engines = true;
  // With the engines running the records stay in the queue, where At() can inspect them.
  Queue.RecordKeyDown(vkLeft, ssCtrl | ssShift, true);
  const auto* down = dynamic_cast<const TQKeyDown*>(Queue.At(0));
  ASSERT_NE(down, nullptr);
  EXPECT_EQ(down->Key, vkLeft);
  EXPECT_EQ(down->Shift, ssCtrl | ssShift);
  EXPECT_EQ(down->ListShowing, 1);
  Queue.RecordKeyPress('q');
  const auto* press = dynamic_cast<const TQKeyPress*>(Queue.At(1));
  ASSERT_NE(press, nullptr);
  EXPECT_EQ(press->Char, 'q');
  EXPECT_EQ(press->Spare, 0);
}

TEST_F(InputQueue, EscapeWhileEnginesRunAsksForACancelAndIsNotQueued) {
  Target.Engines = true;
  // ProcessMessages reports whether a cancel was asked for, so it is false before Escape and true
  // after it.
  EXPECT_FALSE(ProcessMessages(TYieldMode::Now));
  Queue.RecordKeyDown(vkEscape, 0, false);
  Queue.RecordKeyPress(27);
  EXPECT_EQ(Queue.Count(), 0);
  EXPECT_TRUE(ProcessMessages());
  EnginesEnd();
  EXPECT_TRUE(Target.Applied.empty());
  // Idle, Escape is input like any other key.
  Queue.RecordKeyDown(vkEscape, 0, false);
  EXPECT_EQ(Target.Applied, (std::vector<std::string>{"down 27"}));
}

// A key's release and its auto-repeats

struct TReleaseCase {
  const char* Name;
  // d<key>[s<shift>] key-down, u<key>[s<shift>] key-up, p<char> key press,
  // m mouse-down, while engines run; the engines end after the script.
  const char* Script;
  const char* Applied;
};

class KeyUps : public InputQueue {
protected:
  // Words are separated by spaces. In "d39s1" stoi stops at the "s", giving key 39, and the digits
  // after it give shift 1; without an "s" the shift is 0.
  void Play(const std::string& script) {
    std::istringstream words(script);
    std::string word;
    while (words >> word) {
      const char kind = word[0];
      if (kind == 'p') {
        Queue.RecordKeyPress(static_cast<uint8_t>(word[1]));
        continue;
      }
      if (kind == 'm') {
        Queue.RecordMouseDown(mbLeft, 0, 1, 1);
        continue;
      }
      std::size_t end = 0;
      const auto key = static_cast<uint16_t>(std::stoi(word.substr(1), &end));
      const std::size_t s = word.find('s');
      const auto shift = static_cast<uint8_t>(s == std::string::npos ? 0 : std::stoi(word.substr(s + 1)));
      if (kind == 'd') Queue.RecordKeyDown(key, shift, false);
      if (kind == 'u') Queue.KeyUp(key, shift);
    }
  }
  std::string AppliedText() const {
    std::string text;
    for (const std::string& line : Target.Applied) text += (text.empty() ? "" : "; ") + line;
    return text;
  }
};

class KeyRelease : public KeyUps, public ::testing::WithParamInterface<TReleaseCase> {};

// The script is queued in full before anything is applied, so a release can still remove key-downs
// from the end of the queue.
TEST_P(KeyRelease, DropsTheRepeatsWaitingAtTheEndAndKeepsTheFirstPress) {
  Target.Engines = true;
  Play(GetParam().Script);
  EnginesEnd();
  EXPECT_EQ(AppliedText(), GetParam().Applied);
}

// Only key-downs at the very end of the queue, with the released key and shift, can be dropped. In
// HeldLetterKeepsItsCharacters the last record is a key press, so nothing goes. In
// StopsAtAnotherRecord the two behind the mouse-down go and those before it stay. A release or a
// different key in between makes the next key-down a press of its own, which is kept.
INSTANTIATE_TEST_SUITE_P(
    Cases, KeyRelease,
    ::testing::Values(
        TReleaseCase{"HeldArrow", "d39 d39 d39 d39 u39", "down 39"},
        TReleaseCase{"TwoSeparatePresses", "d39 u39 d39 u39", "down 39; down 39"},
        TReleaseCase{"PressedOnceWithoutRepeat", "d37 u37", "down 37"},
        TReleaseCase{"AnotherKeyReleased", "d39 d39 u37", "down 39; down 39"},
        TReleaseCase{"OtherShiftState", "d39s1 d39s1 u39", "down 39+1; down 39+1"},
        TReleaseCase{"StopsAtAnotherRecord", "d39 d39 m d39 d39 u39", "down 39; down 39; mouse-down 0 0 1,1"},
        TReleaseCase{"HeldLetterKeepsItsCharacters", "d65 pA d65 pA u65", "down 65; char A 0x41; down 65; char A 0x41"},
        TReleaseCase{"AfterAnotherKeyTheNextDownIsAPress", "d39 d40 d39 u39", "down 39; down 40; down 39"},
        TReleaseCase{"KeysWithoutACodeAreNeverRepeats", "d0 d0 u0", "down 0; down 0"}),
    [](const ::testing::TestParamInfo<TReleaseCase>& row) { return row.param.Name; });

TEST_F(KeyUps, RepeatsQueuedBehindAPressBeingAppliedAreAllDropped) {
  TScriptedYield loop;
  // The first Right starts a slow edit; the held key repeats meanwhile and
  // is released before the edit ends.
  Target.During = [&] {
    Target.During = nullptr;
    Play("d39 d39 d39 u39");
    // The press itself has already left the queue, so even the first waiting key-down is a repeat
    // and none remains.
    EXPECT_EQ(Queue.Count(), 0);
  };
  Play("d39");
  EXPECT_EQ(AppliedText(), "down 39");
}

// Mouse records

TEST_F(InputQueue, MouseRecordsKeepButtonShiftAndPoint) {
  // The negative and the large coordinate must come through unchanged; 70000 does not fit in 16
  // bits.
  Queue.RecordMouseDown(mbRight, ssShift, -4, 70000);
  // ButtonDown() is one more than the button's number, 1 for left and 2 for right, which leaves 0
  // for no button.
  EXPECT_EQ(Queue.ButtonDown(), 2);
  Queue.RecordMouseUp(mbRight, ssShift, 12, 13);
  EXPECT_EQ(Queue.ButtonDown(), 0);
  Queue.RecordMouseDown(mbLeft, ssCtrl, 1, 2);
  EXPECT_EQ(Queue.ButtonDown(), 1);
  Queue.RecordDblClick();
  EXPECT_EQ(Target.Applied, (std::vector<std::string>{"mouse-down 1 1 -4,70000", "mouse-up 1 1 12,13",
                                                      "mouse-down 0 4 1,2", "double-click"}));
}

TEST_F(InputQueue, AMouseUpWithoutAButtonDownIsNotRecorded) {
  Queue.RecordMouseUp(mbLeft, 0, 1, 1);
  // The middle button starts no gesture.
  Queue.RecordMouseDown(mbMiddle, 0, 2, 2);
  Queue.RecordMouseUp(mbMiddle, 0, 2, 2);
  EXPECT_EQ(Target.Applied, (std::vector<std::string>{"mouse-down 2 0 2,2"}));
}

TEST_F(InputQueue, AMouseUpRecordedByAMoveEndsTheGestureOnce) {
  Queue.RecordMouseDown(mbLeft, 0, 1, 1);
  // A move found the button released outside the window.
  Queue.RecordMouseUp(mbLeft, 0, 300, 9);
  // The first mouse-up has ended the gesture, so this one finds no button down and is ignored.
  Queue.RecordMouseUp(mbLeft, 0, 310, 9);
  EXPECT_EQ(Target.Applied, (std::vector<std::string>{"mouse-down 0 0 1,1", "mouse-up 0 0 300,9"}));
}

// Limits

TEST_F(InputQueue, AFullQueueRefusesAnEventWithABeepAndKeepsTheRest) {
  TCountedBeeps beeps;
  Target.Engines = true;
  Queue.RecordKeyDown('A', 0, false);
  // The key-down takes place 0 and press i carries the letter 'a' + i % 26, so the first character
  // is "b". No further key-down follows, so each press keeps the short cut 0x41.
  for (int i = 1; i < MaxCollectionSize; ++i) Queue.RecordKeyPress(static_cast<uint8_t>('a' + i % 26));
  EXPECT_EQ(beeps.Count(), 0);
  Queue.RecordKeyPress('!');
  EXPECT_EQ(beeps.Count(), 1);
  EXPECT_EQ(Queue.Count(), MaxCollectionSize);
  EnginesEnd();
  ASSERT_EQ(Target.Applied.size(), static_cast<std::size_t>(MaxCollectionSize));
  EXPECT_EQ(Target.Applied.front(), "down 65");
  EXPECT_EQ(Target.Applied[1], "char b 0x41");
  // The last record accepted has index MaxCollectionSize - 1; the refused "!" must not have
  // replaced it.
  EXPECT_EQ(Target.Applied.back(),
            "char " + std::string(1, static_cast<char>('a' + (MaxCollectionSize - 1) % 26)) + " 0x41");
  EXPECT_EQ(Queue.Count(), 0);
}

// Closing

TEST_F(InputQueue, ClosingWhenIdleFreesTheQueuedRecordsAndDestroysAtOnce) {
  Target.Engines = true;
  Type("ab");
  Target.Engines = false;
  int destroyed = 0;
  Queue.Close([&] { ++destroyed; });
  EXPECT_EQ(destroyed, 1);
  EXPECT_EQ(Queue.Count(), 0);
  // After the close, new events are neither applied nor queued.
  Type("c");
  Queue.RecordMouseDown(mbLeft, 0, 1, 1);
  EXPECT_TRUE(Target.Applied.empty());
  EXPECT_EQ(Queue.Count(), 0);
}

TEST_F(InputQueue, ClosingWhileEnginesRunWaitsUntilTheyHaveEnded) {
  Target.Engines = true;
  Type("a");
  int destroyed = 0;
  Queue.Close([&] { ++destroyed; });
  // The close is only noted while the engines run. The ProcessInput in EnginesEnd() then destroys
  // the window and discards the waiting "a".
  EXPECT_EQ(destroyed, 0);
  EnginesEnd();
  EXPECT_EQ(destroyed, 1);
  EXPECT_TRUE(Target.Applied.empty());
}

TEST(InputQueueClose, AWindowClosedDuringAnEditIsDestroyedAfterTheEditHasReturned) {
  TRecordingView view;
  TRecordingTarget target(view);
  // The queue is held by pointer because the close callback destroys it.
  auto queue = std::make_unique<TInputQueue>(target, view);
  TScriptedYield loop;
  bool returned = false;
  // The edit's message loop delivers more typing and then the close; the
  // window is destroyed only once the edit is over.
  target.During = [&] {
    // The action replaces itself, so the call of target.During() at its end runs this new one and
    // marks the edit as over.
    target.During = [&] { returned = true; };
    loop.WhenRun([&] {
      loop.WhenRun(nullptr);
      queue->RecordKeyPress('z');
      queue->Close([&] {
        EXPECT_TRUE(returned);
        queue.reset();
      });
      EXPECT_NE(queue, nullptr);
    });
    (void)ProcessMessages(TYieldMode::Now);
    target.During();
  };
  queue->RecordDblClick();
  // The queue was destroyed before RecordDblClick returned, so from here on only the target and
  // the view may be used. The "z" typed before the close was discarded.
  EXPECT_EQ(queue, nullptr);
  EXPECT_EQ(target.Applied, (std::vector<std::string>{"double-click"}));
  EXPECT_TRUE(view.CaretVisible());
}

}  // namespace
}  // namespace tavlin::input
