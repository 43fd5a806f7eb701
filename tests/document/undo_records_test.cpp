/*
 * Exercises undo records against a document and checks that stepping back and forth restores text,
 * caret, layout, order and selection. A test either pushes a record by hand before making the
 * change it covers, or passes an action code to a document call that records itself; Undo and Redo
 * then move the step between the two stacks. Undoing a record yields its opposite, and a deletion
 * record owns the object that is out of the document, which is why raw pointers to it stay usable
 * meanwhile. The last test calls Undo on records directly, without a stack.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "display/sym_obj.h"
#include "document/document_fixtures.h"
#include "document/format_ctrl_undo.h"
#include "document/highlight_undo.h"
#include "math/math_obj.h"
#include "text/caret.h"

namespace tavlin::test {
namespace {

using ::testing::ElementsAre;

class UndoRecordsTest : public TDocumentTest {
protected:
  void SetUp() override {
    TDocumentTest::SetUp();
    AttachStacks();
  }
  // The stack takes ownership of the record, and its push rules apply here too: typing merges, and
  // new work empties the redo stack.
  void Push(std::unique_ptr<TUndo> record) { Doc->UndoStack->Push(std::move(record)); }
};

// Each character pushes its selection record and a text record; the run
// of typing stays one step, which redo brings back whole.
TEST_F(UndoRecordsTest, TypingIsOneStepBackAndForth) {
  TParagraphObj* p = AddText(0, "ab");
  p->SetCaret(2);
  for (char c : std::string("xyz")) {
    // Both records come before InsertChar, because they have to capture the caret and text as they
    // were.
    Push(std::make_unique<TTextHighlightUndo>(p, uaTyping));
    Push(std::make_unique<TTextUndo>(*p, uaFurther));
    ASSERT_TRUE(p->InsertChar(c));
  }
  // Six records were pushed. Those for y and z merged into the step that x began, leaving its
  // selection record and its text record.
  EXPECT_EQ(Doc->UndoStack->GetCount(), 2);

  Undo();
  EXPECT_EQ(p->GetText(), "ab");
  EXPECT_EQ(p->GetCaret(), 2);
  EXPECT_TRUE(Doc->UndoStack->IsEmpty());
  // The records of y and z are gone, so the full text has to come from the opposite record, made
  // during the undo while the paragraph still read "abxyz".
  Redo();
  EXPECT_EQ(p->GetText(), "abxyz");
  EXPECT_EQ(p->GetCaret(), 5);
  EXPECT_TRUE(Doc->RedoStack->IsEmpty());
  Undo();
  EXPECT_EQ(p->GetText(), "ab");
}

// Enter inside a paragraph, as the document does it: a text record, the
// paragraph out, split, everything below moved, both parts in.
TEST_F(UndoRecordsTest, AMultiRecordActionUndoesAndRedoesAsAWhole) {
  AddText(0, "one");
  TParagraphObj* p = AddText(51, "hello world");
  AddText(153, "next");
  const std::vector<std::string> before = Layout();

  // Code 13 opens the step; the calls below pass uaFurther and so join it, which lets one Undo
  // revert them together.
  Push(std::make_unique<TTextUndo>(*p, 13));
  EXPECT_EQ(Doc->DeleteObject(p, 0, uaFurther, TInsertMode::Restored), nullptr);  // the record holds it
  // The split happens at the caret: 5 leaves "hello" in p and gives the tail " world", blank
  // included.
  p->SetCaret(5);
  std::unique_ptr<TParagraphObj> tail = p->Split(Surface, Left, p->GetY(TAnchor::BottomLeft));
  ASSERT_NE(tail, nullptr);
  // Makes room for the tail: "next" moves from 153 to 204, one TextLine of 51, and the tail can
  // take 102.
  Doc->ShiftFrom(102, TextLine, uaFurther);
  Doc->InsertObject(p, 0, uaFurther, TInsertMode::Restored);
  Doc->InsertNew(std::move(tail), 0, uaFurther, TInsertMode::New);
  const std::vector<std::string> after = Layout();
  ASSERT_THAT(after, ElementsAre("P:one@127,0", "P:hello@127,51", "P: world@127,102", "P:next@127,204"));

  Undo();
  EXPECT_EQ(Layout(), before);
  EXPECT_TRUE(Doc->UndoStack->IsEmpty());
  Redo();
  EXPECT_EQ(Layout(), after);
  EXPECT_TRUE(Doc->RedoStack->IsEmpty());
  // This second round runs on records that were themselves produced by undoing and redoing, so a
  // loss in making opposites would show here.
  Undo();
  EXPECT_EQ(Layout(), before);
  Redo();
  EXPECT_EQ(Layout(), after);
}

// While an object is out of the document the newest deletion record holds
// it: dropping the record frees it, redoing gives it back.
TEST_F(UndoRecordsTest, AnUndoneInsertionIsHeldByItsOppositeRecord) {
  AddText(0, "a");
  auto brk = std::make_unique<THardPageBrkObj>(Text(), TBreakKind::HardPage, 0, 51);
  TDisplayObj* obj = Doc->InsertNew(std::move(brk), 0, 12, TInsertMode::Plain);
  Undo();
  EXPECT_FALSE(Doc->InDocument(*obj));
  auto* held = dynamic_cast<TDeleteUndo*>(Doc->RedoStack->Top());
  ASSERT_NE(held, nullptr);
  EXPECT_EQ(held->Mode, TInsertMode::NoShift);
  EXPECT_TRUE(held->Holds());

  Redo();
  EXPECT_TRUE(Doc->InDocument(*obj));
  // Takes the object out once more, so that a record on the redo stack owns it when the next push
  // clears that stack. obj must not be used after that.
  Undo();
  // New work clears the redo stack, and with it the object.
  Push(std::make_unique<TObjectHighlightUndo>(*Doc->Object(0), 12));
  EXPECT_TRUE(Doc->RedoStack->IsEmpty());
}

TEST_F(UndoRecordsTest, ADeletionRecordHoldsWhatTheCallerGaveUp) {
  auto brk = std::make_unique<THardPageBrkObj>(Text(), TBreakKind::HardPage, 0, 51);
  TDeleteUndo record(std::move(brk), 12, TInsertMode::GivenUp);
  EXPECT_TRUE(record.Holds());
  EXPECT_FALSE(record.LetGo(nullptr));
}

TEST_F(UndoRecordsTest, AnExpressionComesBackWithItsContent) {
  TMathObj* equation = Doc->NewEquation(300, 400);
  // The equation is changed in place, so a copy taken beforehand is needed to compare with.
  const std::unique_ptr<TDisplayObj> original = equation->CloneMe();
  Push(std::make_unique<TExprUndo>(*equation, 2));
  equation->SetName("y");
  equation->AddPart(std::make_unique<TSymStrObj>(&Defaults->Styles->SymbolsStyle(), "+"));

  Undo();
  EXPECT_TRUE(equation->IsEqualExpr(static_cast<const TMathObj&>(*original)));
  EXPECT_EQ(equation->PartCount(), 1);
  EXPECT_TRUE(Doc->InDocument(*equation));
  Redo();
  EXPECT_TRUE(equation->HasName("y"));
  EXPECT_EQ(equation->PartCount(), 2);
}

TEST_F(UndoRecordsTest, AMoveComesBackInOrder) {
  TDisplayObj* first = AddHardBreak(100);
  TDisplayObj* second = AddHardBreak(200);
  Push(std::make_unique<TMoveUndo>(*first, 12));
  // Moved properly, out and in, without records of its own.
  std::unique_ptr<TDisplayObj> out = Doc->DeleteObject(first, 0, uaNone, TInsertMode::Plain);
  // The position is set while the object is out of the document, so that insertion files it by its
  // new place: 300 lies below 200, giving index 1.
  out->SetPos(0, 300, TAnchor::TopLeft);
  Doc->InsertNew(std::move(out), 0, uaNone, TInsertMode::Plain);
  ASSERT_EQ(Doc->Object(1), first);

  Undo();
  EXPECT_EQ(first->GetY(TAnchor::TopLeft), 100);
  // Restoring the coordinate alone would leave first behind second; the undo must also put it back
  // in order.
  EXPECT_EQ(Doc->Object(0), first);
  EXPECT_EQ(Doc->Object(1), second);
  Redo();
  EXPECT_EQ(first->GetY(TAnchor::TopLeft), 300);
  EXPECT_EQ(Doc->Object(1), first);
}

TEST_F(UndoRecordsTest, APageSetupGetsItsControlsBackAndItsSectionFollows) {
  AddText(0, "a");
  TPageSetupObj* setup = AddSection(80, TBreakKind::ContinuousSection, 300, 127);
  TParagraphObj* b = AddText(102, "b");
  ASSERT_EQ(b->GetX(TAnchor::TopLeft), 300);

  Push(std::make_unique<TFormatCtrlUndo>(*setup, 12));
  setup->SetControl(std::make_unique<TMarginCtrlObj>(500, 127, 127, 127, false));
  // Replacing the control does not by itself move the text in this test; the section is applied
  // from the object after the setup. Undo and Redo below have to do that themselves.
  Doc->ApplySection(Doc->IndexOf(setup) + 1, true);
  ASSERT_EQ(b->GetX(TAnchor::TopLeft), 500);

  Undo();
  EXPECT_EQ(setup->FindControl<TMarginCtrlObj>()->LeftMargin, 300);
  EXPECT_EQ(b->GetX(TAnchor::TopLeft), 300);
  Redo();
  EXPECT_EQ(setup->FindControl<TMarginCtrlObj>()->LeftMargin, 500);
  EXPECT_EQ(b->GetX(TAnchor::TopLeft), 500);
}

TEST_F(UndoRecordsTest, AShiftOfAnObjectNoLongerThereRaisesAndMovesNothing) {
  AddText(0, "a");
  TParagraphObj* b = AddText(102, "b");
  TParagraphObj* c = AddText(204, "c");
  // Everything from 100 down moves by 51: b goes from 102 to 153 and c from 204 to 255.
  Doc->ShiftAt(0, 100, 12, TextLine);
  // b leaves without a record, so the shift record still names it. Keeping it in gone ensures that
  // pointer does not dangle.
  std::unique_ptr<TDisplayObj> gone = Doc->DeleteObject(b, 0, uaNone, TInsertMode::Plain);
  try {
    Undo();
    FAIL();
  } catch (const Exception& e) {
    EXPECT_STREQ(e.what(), "TDocCollection.UndoShift error");
  }
  // c still stands at 204 + 51, so the failed undo did not shift the remaining object before
  // raising.
  EXPECT_EQ(c->GetY(TAnchor::TopLeft), 255);
}

TEST_F(UndoRecordsTest, SelectionRecordsBringTheSelectionBack) {
  TParagraphObj* p = AddText(0, "hello");
  p->SetSelection(1, 3);
  TTextHighlightUndo text(p, uaSelection);
  p->Deselect();
  p->SetCaret(5);
  // The opposite captures the state being left, caret 5 without a selection, and undoing it below
  // returns there.
  std::unique_ptr<TUndo> opposite = text.Undo(*Doc, Surface);
  ASSERT_NE(p->Selection(), nullptr);
  EXPECT_EQ(p->Selection()->Start, 1);
  EXPECT_EQ(p->Selection()->Length, 2);
  EXPECT_EQ(p->GetCaret(), 3);
  opposite->Undo(*Doc, Surface);
  EXPECT_EQ(p->Selection(), nullptr);
  EXPECT_EQ(p->GetCaret(), 5);

  TDisplayObj* brk = AddHardBreak(100);
  TObjectHighlightUndo whole(*brk, uaSelection);
  // Nothing here selected the break beforehand: undoing this record selects its object.
  whole.Undo(*Doc, Surface);
  EXPECT_TRUE(brk->IsSelected());

  TCaretObj caret(&Surface);
  caret.MoveTo(10, 20);
  caret.CaretHeight = 30;
  caret.Want();
  TCaretUndo place(caret, uaSelection);
  caret.MoveTo(50, 60);
  caret.CaretHeight = 10;
  caret.Unwant();
  place.Undo(*Doc, Surface);
  EXPECT_EQ(caret.X, 10);
  EXPECT_EQ(caret.Y, 20);
  EXPECT_EQ(caret.CaretHeight, 30);
  EXPECT_TRUE(caret.Wanted);
  EXPECT_TRUE(place.Done);
}

}  // namespace
}  // namespace tavlin::test
