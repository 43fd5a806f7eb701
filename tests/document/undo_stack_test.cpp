#include "document/undo_stack.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "harness/death_tests.h"

namespace tavlin {
namespace {

using ::testing::ElementsAre;

// A record that logs its undo and answers with a record named after it.
class TLogUndo : public TUndo {
public:
  TLogUndo(std::string name, uint8_t action, std::vector<std::string>* log, bool structural = false)
      : TUndo(nullptr, action), Name(std::move(name)), Log(log), Structural(structural) {}

  std::unique_ptr<TUndo> Undo(TUndoTarget&, TDC&) override {
    if (Log) Log->push_back(Name);
    Done = true;
    // Undoing "b" gives "b'" and undoing "b'" gives "b" again, so a name tells which way a record
    // faces. The code is passed on unchanged, which means that any new code seen after a move was
    // set by the stack.
    const std::string opposite = Name.back() == '\'' ? Name.substr(0, Name.size() - 1) : Name + "'";
    return std::make_unique<TLogUndo>(opposite, Action, Log, Structural);
  }
  // Tells the stack to keep this record even when the step it came with was merged away.
  bool KeepsWithStep() const override { return Structural; }

  std::string Name;
  std::vector<std::string>* Log;
  bool Structural;
};

std::unique_ptr<TUndo> Rec(std::string name, uint8_t action, std::vector<std::string>* log = nullptr) {
  return std::make_unique<TLogUndo>(std::move(name), action, log);
}

// Prints "name:code" from oldest to newest. The cast holds because the tests push only TLogUndo
// records.
std::vector<std::string> Names(const TUndoStack& stack) {
  std::vector<std::string> names;
  for (int i = 0; i < stack.GetCount(); ++i) {
    const auto* record = static_cast<const TLogUndo*>(stack.At(i));
    names.push_back(record->Name + ":" + std::to_string(record->Action));
  }
  return names;
}

// Moves one action, undoing each record through its own Undo.
void Step(TUndoStack& from, TUndoStack& to) {
  TDC dc(nullptr);
  from.MoveAction(to, [&](TUndo& record) {
    struct TNoTarget : TUndoTarget {
      std::unique_ptr<TDisplayObj> UndoDelete(TDisplayObj&, TInsertMode) override { return nullptr; }
      void UndoInsert(TDisplayObj&, TInsertMode) override {}
      bool InDocument(const TDisplayObj&) const override { return false; }
      void UndoShift(const std::vector<TShiftObjUndo>&) override {}
      void UndoRepaint(int32_t) override {}
    } target;
    return record.Undo(target, dc);
  });
}

// ---------------------------------------------------------------------------
// Merging runs of typing

struct TMergeCase {
  const char* Name;
  // Each entry an action code whose first record comes with one further
  // record, or 0 for a caret move (ResetMerge).
  std::vector<int> Keys;
  int Steps;
};

class UndoMergeTest : public ::testing::TestWithParam<TMergeCase> {};

TEST_P(UndoMergeTest, RunsOfTheSameEditFormOneStep) {
  TUndoStack stack;
  for (int key : GetParam().Keys) {
    if (key == 0) {
      // A caret move ends the run: {3, 3, 0, 3} gives two steps, though all the edits are of the
      // same kind.
      stack.ResetMerge();
      continue;
    }
    stack.Push(Rec("first", static_cast<uint8_t>(key)));
    stack.Push(Rec("text", uaFurther));
  }
  int steps = 0;
  // A step is counted by its opening record, the one that is not uaFurther.
  for (int i = 0; i < stack.GetCount(); ++i) steps += stack.At(i)->Action != uaFurther;
  EXPECT_EQ(steps, GetParam().Steps);
  // The further records of merged keys went with their first records.
  EXPECT_EQ(stack.GetCount(), 2 * steps);
}

INSTANTIATE_TEST_SUITE_P(
    Rows, UndoMergeTest,
    ::testing::Values(TMergeCase{"ThreeCharactersTyped", {3, 3, 3}, 1},
                      TMergeCase{"TypingAroundACaretMove", {3, 3, 0, 3}, 2},
                      TMergeCase{"ThreeBackspaces", {5, 5, 5}, 1}, TMergeCase{"BackspaceThenDelete", {5, 6}, 2},
                      TMergeCase{"DeletesInARow", {6, 6}, 1}, TMergeCase{"NewTextThenTyping", {4, 3, 3}, 1},
                      TMergeCase{"TypingThenNewText", {3, 4}, 2}, TMergeCase{"NewTextTwice", {4, 4}, 2},
                      TMergeCase{"OtherActionsNeverMerge", {12, 12}, 2}),
    [](const auto& row) { return std::string(row.param.Name); });

TEST(UndoStackTest, StructuralRecordsStayWithAMergedStep) {
  TUndoStack stack;
  stack.Push(Rec("first", uaTyping));
  stack.Push(Rec("text", uaFurther));
  // False means that the record was not kept: the step already on the stack covers it.
  EXPECT_FALSE(stack.Push(Rec("merged", uaTyping)));
  EXPECT_TRUE(stack.Merged);
  EXPECT_FALSE(stack.Push(Rec("text", uaFurther)));
  // A text record can be dropped because the first one holds the older text. A structural change
  // has to be undone on its own, so its record stays and becomes part of the first step.
  EXPECT_TRUE(stack.Push(std::make_unique<TLogUndo>("shift", uaFurther, nullptr, true)));
  EXPECT_THAT(Names(stack), ElementsAre("first:3", "text:1", "shift:1"));
}

TEST(UndoStackTest, PushTellsOnPushThenForcesTheAction) {
  TUndoStack stack;
  std::vector<int> seen;
  stack.OnPush = [&](TUndo& record) { seen.push_back(record.Action); };
  // Applies to one record only: "a" gets 9 and the setting falls back to uaNone. "b" then keeps
  // its 3 and does not merge, since the step before it now has another code.
  stack.ForceAction = 9;
  stack.Push(Rec("a", uaTyping));
  stack.Push(Rec("b", uaTyping));
  // Both show the original 3, so OnPush runs before the code is replaced.
  EXPECT_THAT(seen, ElementsAre(3, 3));
  EXPECT_THAT(Names(stack), ElementsAre("a:9", "b:3"));
  EXPECT_EQ(stack.ForceAction, uaNone);
  EXPECT_FALSE(stack.Push(nullptr));
}

TEST(UndoStackTest, PopAndDropLast) {
  TUndoStack stack;
  stack.Push(Rec("a", 12));
  stack.Push(Rec("b", 12));
  stack.Push(Rec("b1", uaFurther));
  stack.Push(Rec("b2", uaFurther));
  // Takes away "b" together with its two further records, not just the newest one.
  stack.DropLast();
  EXPECT_THAT(Names(stack), ElementsAre("a:12"));
  EXPECT_EQ(static_cast<TLogUndo&>(*stack.Pop()).Name, "a");
  EXPECT_EQ(stack.Pop(), nullptr);
  EXPECT_EQ(stack.LastAction, uaNone);
}

// ---------------------------------------------------------------------------
// The limit

TEST(UndoStackTest, AFullStackDropsTheOldestActionWhole) {
  TUndoStack stack;
  stack.Push(Rec("old", 12));
  for (int i = 0; i < 3; ++i) stack.Push(Rec("old+", uaFurther));
  // Four old records and 996 single ones make exactly 1000.
  for (int i = 4; i < TUndoStack::DefaultLimit; ++i) stack.Push(Rec("mid", 12));
  ASSERT_EQ(stack.GetCount(), 1000);
  stack.Push(Rec("new", 12));
  // The four old records leave together: 1000 - 4 + 1 = 997. Dropping just one would leave further
  // records at the bottom without the record that opens their action.
  EXPECT_EQ(stack.GetCount(), 997);
  EXPECT_EQ(static_cast<TLogUndo*>(stack.At(0))->Name, "mid");
  EXPECT_EQ(static_cast<TLogUndo*>(stack.Top())->Name, "new");
}

// A paste of more records than the limit stays one action: it is never cut
// while it is recorded, it undoes and redoes as a whole, and it leaves as a
// whole once the next action needs the room.
TEST(UndoStackTest, AnActionLargerThanTheLimitUndoesAsOneStep) {
  TUndoStack undo, redo;
  undo.Push(Rec("older", 12));
  undo.Push(Rec("paste", 20));
  for (int i = 0; i < 1499; ++i) undo.Push(Rec("paste+", uaFurther));
  ASSERT_EQ(undo.GetCount(), 1500);  // the older action made room
  EXPECT_EQ(static_cast<TLogUndo*>(undo.At(0))->Name, "paste");

  // The receiving stack must take all 1500 as well; a limit applied during the move would cut the
  // step in two.
  Step(undo, redo);
  EXPECT_TRUE(undo.IsEmpty());
  EXPECT_EQ(redo.GetCount(), 1500);
  Step(redo, undo);
  EXPECT_TRUE(redo.IsEmpty());
  ASSERT_EQ(undo.GetCount(), 1500);
  // The opening code is back on the oldest record, which makes the 1500 records one action again.
  EXPECT_EQ(undo.At(0)->Action, 20);
  for (int i = 1; i < undo.GetCount(); ++i) ASSERT_EQ(undo.At(i)->Action, uaFurther) << i;

  // Now there is an older action to drop, so all 1500 records make way for this one.
  undo.Push(Rec("typed", uaTyping));
  EXPECT_THAT(Names(undo), ElementsAre("typed:3"));
}

// ---------------------------------------------------------------------------
// Moving actions between the stacks

TEST(UndoStackTest, UndoAndRedoMoveOneWholeAction) {
  std::vector<std::string> log;
  TUndoStack undo, redo;
  undo.Push(Rec("a", 12, &log));
  undo.Push(Rec("b", 7, &log));
  undo.Push(Rec("c", uaFurther, &log));
  undo.Push(Rec("d", uaFurther, &log));

  Step(undo, redo);
  // Later records build on earlier ones, so the newest is undone first.
  EXPECT_THAT(log, ElementsAre("d", "c", "b"));
  EXPECT_THAT(Names(undo), ElementsAre("a:12"));
  // A redo reaches the opposite of the first record last.
  EXPECT_THAT(Names(redo), ElementsAre("d':7", "c':1", "b':1"));

  log.clear();
  Step(redo, undo);
  EXPECT_THAT(log, ElementsAre("b'", "c'", "d'"));
  EXPECT_TRUE(redo.IsEmpty());
  EXPECT_THAT(Names(undo), ElementsAre("a:12", "b:7", "c:1", "d:1"));
}

// The selection record the window pushes onto the other stack before a
// step restores nothing that a step back would need: it answers nothing.
class TSelectionRecord : public TLogUndo {
public:
  TSelectionRecord(std::string name, std::vector<std::string>* log) : TLogUndo(std::move(name), uaSelection, log) {}
  std::unique_ptr<TUndo> Undo(TUndoTarget&, TDC&) override {
    Log->push_back(Name);
    return nullptr;
  }
};

// Undo and Redo as the window does them: the selection being left goes
// onto the other stack first.
void WindowStep(TUndoStack& from, TUndoStack& to, const std::string& selection, std::vector<std::string>& log) {
  to.Push(std::make_unique<TSelectionRecord>(selection, &log));
  Step(from, to);
}

TEST(UndoStackTest, TheWindowsSelectionRecordIsPartOfTheStepItPrecedes) {
  std::vector<std::string> log;
  TUndoStack undo, redo;
  undo.Push(Rec("a", 12, &log));
  undo.Push(Rec("b", uaFurther, &log));

  WindowStep(undo, redo, "after-edit", log);
  EXPECT_TRUE(undo.IsEmpty());
  EXPECT_THAT(Names(redo), ElementsAre("after-edit:21", "b':1", "a':1"));

  // One redo redoes the edit and then brings back the selection it left;
  // no step of the selection alone stays behind.
  log.clear();
  WindowStep(redo, undo, "before-edit", log);
  EXPECT_THAT(log, ElementsAre("a'", "b'", "after-edit"));
  EXPECT_TRUE(redo.IsEmpty());
  EXPECT_THAT(Names(undo), ElementsAre("before-edit:21", "a:1", "b:1"));

  log.clear();
  WindowStep(undo, redo, "after-redo", log);
  EXPECT_THAT(log, ElementsAre("b", "a", "before-edit"));
  EXPECT_TRUE(undo.IsEmpty());
}

TEST(UndoStackTest, AnEmptyStackIsAnIllegalUndo) {
  TUndoStack undo, redo;
  try {
    // The exception comes from MoveAction itself, as there is no record to call the function with.
    Step(undo, redo);
    FAIL();
  } catch (const Exception& e) {
    EXPECT_STREQ(e.what(), "TDocumentWin.EditUndoClick - Illegal undo");
  }
}

TEST(UndoStackTest, AFailingRecordEndsTheStepWithWhatWasUndone) {
  TUndoStack undo, redo;
  undo.Push(Rec("a", 7));
  undo.Push(Rec("bad", uaFurther));
  undo.Push(Rec("c", uaFurther));
  auto fail = [&](TUndo& record) -> std::unique_ptr<TUndo> {
    if (static_cast<TLogUndo&>(record).Name == "bad") throw Exception("failed");
    return Rec("c'", uaFurther);
  };
  EXPECT_THROW(undo.MoveAction(redo, fail), Exception);
  // "c" was undone and "bad" is used up by its failure, so only the part of the action not yet
  // reached is left.
  EXPECT_THAT(Names(undo), ElementsAre("a:7"));
  // The opposite of "c" is kept, but its code is 0 and not 7, because the move never got to the
  // record that carries the action's code. "bad" leaves nothing here.
  EXPECT_THAT(Names(redo), ElementsAre("c':0"));
}

// The stack never changes the code of a record it keeps but by moving it:
// a code changed from outside makes its count of actions wrong.
TEST(UndoStackDeathTest, ACodeChangedBehindTheStacksBackIsFound) {
  TUndoStack undo;
  undo.Push(Rec("typed", uaTyping));
  undo.Top()->Action = uaFurther;
  EXPECT_INVARIANT_BROKEN(undo.Push(Rec("new", 7)), "FirstCount counts the first records");
}

TEST(UndoStackTest, MovedRecordsDoNotMergeWithTypingThatFollows) {
  TUndoStack undo, redo;
  undo.Push(Rec("typed", uaTyping));
  Step(undo, redo);
  Step(redo, undo);
  // The top record has the code uaTyping again, yet the new one is kept as a step of its own.
  // Merged, it would vanish into the older step and could not be undone alone.
  EXPECT_TRUE(undo.Push(Rec("typed again", uaTyping)));
  EXPECT_EQ(undo.GetCount(), 2);
}

}  // namespace
}  // namespace tavlin
