// The Ctrl-sweep: the earlier selection dropped onto the swept parts.
#include <gtest/gtest.h>

#include "editing/doc_highlight.h"
#include "editing/mouse_fixtures.h"
#include "editing/mouse_highlight.h"
#include "engines/engines_run.h"
#include "harness/seams.h"

namespace tavlin::test {
namespace {

class CtrlSweepTest : public TMouseTest {
protected:
  TMouseHighlightObj& StartMouse() { return *(Mouse = &StartAs<TMouseHighlightObj>()); }

  TMouseHighlightObj* Mouse = nullptr;
};

// The earlier selection is whole equations swept on one line; the target
// equation below holds the placeholders. Each case sweeps the target
// with Ctrl and lets go with Ctrl held.
TEST_F(CtrlSweepTest, ThePlaceholdersTakeTheEarlierPartsInOrderTheLastOneForTheRest) {
  struct Case {
    std::vector<std::string> earlier;
    std::string target;
    std::string want;
  };
  const std::vector<Case> cases{
      {{"b"}, "f(DefBox)", "f(b)"},
      {{"b"}, "f(DefBox, c)", "f(b, c)"},
      {{"b", "c"}, "g(DefBox, DefBox)", "g(b, c)"},
      {{"b", "c"}, "h(DefBox, DefBox, DefBox)", "h(b, c, c)"},
      {{"b", "c"}, "h(DefBox, k(DefBox, DefBox))", "h(b, k(c, c))"},
      {{"Add(x, 1)"}, "f(DefBox, DefBox)", "f(Add(x, 1), Add(x, 1))"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.target);
    Doc->FreeAll();
    std::vector<TMathObj*> earlier;
    for (std::size_t i = 0; i < c.earlier.size(); ++i)
      earlier.push_back(AddEquation(300 + 400 * static_cast<int32_t>(i), 100, c.earlier[i]));
    TMathObj* target = AddEquation(300, 400, c.target);
    TMouseHighlightObj& h = StartMouse();
    SweepAround(h, *earlier.front(), *earlier.back());
    ASSERT_EQ(h.SelCount, static_cast<int16_t>(earlier.size()));
    const THighlightMode before = h.Mode;

    SweepAround(h, *target, *target, ssCtrl);
    EXPECT_EQ(TextOf(*target), c.want);
    // The earlier selection is the selection again, and the target is not.
    EXPECT_EQ(h.Mode, before);
    EXPECT_EQ(h.SelCount, static_cast<int16_t>(earlier.size()));
    for (TMathObj* e : earlier) EXPECT_TRUE(e->IsSelected());
    EXPECT_FALSE(target->HasState(TDisplayState::Selected));
    EXPECT_FALSE(target->HasState(TDisplayState::Marked));
    EXPECT_EQ(h.SavedHighlight, nullptr);
    EXPECT_EQ(h.PendingUndo, nullptr);
    EXPECT_EQ(File->Modified, 1);
    File->Modified = 0;
  }
}

// A part of an equation, selected by a sweep inside it, fills the box of
// a part of another equation; the earlier part stays selected and the
// editor stays in the earlier equation.
TEST_F(CtrlSweepTest, APartSweptInsideAnEquationFillsTheBoxOfAnotherPart) {
  TMathObj* source = AddEquation(300, 100, "Add(p, q)");
  TMathObj* target = AddEquation(300, 400, "Mult(DefBox, r)");
  TMouseHighlightObj& h = StartMouse();
  SweepInside(h, *source->GetParamSlot(2));
  ASSERT_EQ(h.Mode, THighlightMode::Equation);
  ASSERT_TRUE(source->GetParamSlot(2)->IsSelected());

  SweepInside(h, *target->GetParamSlot(1), ssCtrl);
  EXPECT_EQ(TextOf(*target), "Mult(q, r)");
  EXPECT_EQ(TextOf(*source), "Add(p, q)");
  EXPECT_EQ(h.Mode, THighlightMode::Equation);
  EXPECT_EQ(h.AnchorObj, source);
  EXPECT_TRUE(source->GetParamSlot(2)->IsSelected());
  EXPECT_FALSE(target->HasState(TDisplayState::Selected));
  EXPECT_EQ(View.Calls().back(), "RefreshDetails");
}

// The window's highlight goes on editing the earlier equation at its
// earlier part, and a drop into the edited equation itself is recorded
// with it.
TEST_F(CtrlSweepTest, TheWindowsHighlightGoesOnEditingTheEarlierEquation) {
  TMathObj* source = AddEquation(300, 100, "Add(p, q)");
  TMathObj* target = AddEquation(300, 400, "Mult(DefBox, r)");
  auto& h = StartAs<TDocHighlightObj>();
  SweepInside(h, *source->GetParamSlot(2));
  ASSERT_EQ(h.Mode, THighlightMode::Equation);
  ASSERT_EQ(h.Equation, source);
  const TBytes before = Stored();

  SweepInside(h, *target->GetParamSlot(1), ssCtrl);
  EXPECT_EQ(TextOf(*target), "Mult(q, r)");
  EXPECT_EQ(h.Mode, THighlightMode::Equation);
  EXPECT_EQ(h.Equation, source);
  EXPECT_EQ(h.Current, source->GetParamSlot(2));
  EXPECT_TRUE(source->GetParamSlot(2)->IsSelected());

  EditUndo();
  EXPECT_EQ(TextOf(*target), "Mult(DefBox, r)");
  EXPECT_EQ(h.Equation, source);
  EXPECT_TRUE(source->GetParamSlot(2)->IsSelected());
  EXPECT_TRUE(SameBytes(Stored(), before));
}

// The window's highlight, dropping into the equation it edits: the
// equation changes and is still edited at the earlier part.
TEST_F(CtrlSweepTest, TheWindowsHighlightDropsIntoTheEquationItEdits) {
  TMathObj* e = AddEquation(300, 100, "Add(q, DefBox)");
  auto& h = StartAs<TDocHighlightObj>();
  SweepInside(h, *e->GetParamSlot(1));
  ASSERT_EQ(h.Current, e->GetParamSlot(1));
  const TBytes before = Stored();
  SweepInside(h, *e->GetParamSlot(2), ssCtrl);
  EXPECT_EQ(TextOf(*e), "Add(q, q)");
  EXPECT_EQ(h.Mode, THighlightMode::Equation);
  EXPECT_EQ(h.Equation, e);
  EXPECT_EQ(h.Current, e->GetParamSlot(1));
  EXPECT_FALSE(e->HasState(TDisplayState::Marked));
  EditUndo();
  EXPECT_EQ(TextOf(*e), "Add(q, DefBox)");
  EXPECT_EQ(h.Equation, e);
  EXPECT_TRUE(e->GetParamSlot(1)->IsSelected());
  EXPECT_FALSE(e->HasState(TDisplayState::Marked));
  EXPECT_TRUE(SameBytes(Stored(), before));
}

// Without a placeholder the "CtrlClick" engine combines the swept part
// with each earlier part, which rules see as PrevHighlight; with automatic
// rules on, "Auto" runs on the changed equation afterwards.
TEST_F(CtrlSweepTest, WithoutAPlaceholderTheCtrlClickEngineRunsWithThePreviousHighlight) {
  Script(
      "Clicks: Assert(f(?u), g(?u, PrevHighlight))\n"
      "Tidy: Assert(g(?u, b), done(?u))\n"
      "engine CtrlClick single rules=Clicks\n"
      "engine Auto single rules=Tidy\n");
  struct Case {
    bool autoRules;
    std::string want;
  };
  for (const Case& c : {Case{false, "g(a, b)"}, Case{true, "done(a)"}}) {
    SCOPED_TRACE(c.want);
    Doc->FreeAll();
    EngineOptions->UseAutoRules = c.autoRules;
    TMathObj* earlier = AddEquation(300, 100, "b");
    TMathObj* target = AddEquation(300, 400, "f(a)");
    TMouseHighlightObj& h = StartMouse();
    SweepAround(h, *earlier, *earlier);
    SweepAround(h, *target, *target, ssCtrl);
    EXPECT_EQ(TextOf(*target), c.want);
    EXPECT_TRUE(earlier->IsSelected());
    EXPECT_EQ(File->Engines->PrevHighlight, nullptr);
    EXPECT_EQ(View.Calls().back(), "RefreshDetails");
  }
  EngineOptions->UseAutoRules = false;
}

// Each earlier part runs in turn, in document order, on what the runs
// before it left.
TEST_F(CtrlSweepTest, TheCtrlClickEngineRunsOncePerEarlierPartInOrder) {
  Script(
      "Clicks: Assert(f(?u), g(?u, PrevHighlight))\n"
      "Clicks: Assert(g(?u, ?v), h(?u, ?v, PrevHighlight))\n"
      "engine CtrlClick single rules=Clicks\n");
  TMathObj* b = AddEquation(300, 100, "b");
  TMathObj* c = AddEquation(700, 100, "c");
  TMathObj* target = AddEquation(300, 400, "f(a)");
  TMouseHighlightObj& h = StartMouse();
  SweepAround(h, *b, *c);
  SweepAround(h, *target, *target, ssCtrl);
  EXPECT_EQ(TextOf(*target), "h(a, b, c)");
}

// A run that gives nothing changes nothing and leaves no undo step.
TEST_F(CtrlSweepTest, ACtrlClickThatGivesNothingLeavesNoUndoStep) {
  Script(
      "Clicks: Assert(f(?u), g(?u, PrevHighlight))\n"
      "engine CtrlClick single rules=Clicks\n");
  TMathObj* earlier = AddEquation(300, 100, "b");
  TMathObj* target = AddEquation(300, 400, "k(a)");
  TMouseHighlightObj& h = StartMouse();
  SweepAround(h, *earlier, *earlier);
  const TBytes before = Stored();
  const int records = Doc->UndoStack->GetCount();
  SweepAround(h, *target, *target, ssCtrl);
  EXPECT_EQ(TextOf(*target), "k(a)");
  EXPECT_EQ(Doc->UndoStack->GetCount(), records);
  EXPECT_EQ(File->Modified, 0);
  EXPECT_TRUE(SameBytes(Stored(), before));
}

// A part that would make the equation deeper than the depth budget is
// refused with a beep, and the drop leaves no undo step.
TEST_F(CtrlSweepTest, ADropBeyondTheDepthBudgetBeepsAndChangesNothing) {
  std::string deep = "DefBox";
  for (int i = 1; i < MaxExprDepth; ++i) deep = "Neg(" + deep + ")";
  TMathObj* earlier = AddEquation(300, 100, "f(a)");
  TMathObj* target = AddEquation(300, 400, deep);
  ASSERT_EQ(target->Depth(), MaxExprDepth);
  TMouseHighlightObj& h = StartMouse();
  SweepAround(h, *earlier, *earlier);
  const TBytes before = Stored();
  const int records = Doc->UndoStack->GetCount();
  TCountedBeeps beeps;
  SweepAround(h, *target, *target, ssCtrl);
  EXPECT_EQ(beeps.Count(), 1);
  EXPECT_EQ(target->Depth(), MaxExprDepth);
  EXPECT_EQ(Doc->UndoStack->GetCount(), records);
  EXPECT_EQ(File->Modified, 0);
  EXPECT_TRUE(earlier->IsSelected());
  EXPECT_TRUE(SameBytes(Stored(), before));
}

// Ctrl let go before the button: the pending undo goes, nothing changes,
// and the earlier selection is back.
TEST_F(CtrlSweepTest, CtrlReleasedBeforeTheButtonChangesNothing) {
  TMathObj* earlier = AddEquation(300, 100, "b");
  TMathObj* target = AddEquation(300, 400, "f(DefBox)");
  TMouseHighlightObj& h = StartMouse();
  SweepAround(h, *earlier, *earlier);
  const TBytes before = Stored();
  const int records = Doc->UndoStack->GetCount();
  const TLRect r = target->GetBounds();
  h.MouseDown(TLPoint{r.Left - 5, r.Top - 5}, ssCtrl);
  EXPECT_EQ(h.Mode, THighlightMode::CtrlSweep);
  ASSERT_NE(h.PendingUndo, nullptr);
  ASSERT_NE(h.SavedHighlight, nullptr);
  EXPECT_TRUE(earlier->IsMarked());
  h.MouseUp(input::mbLeft, TLPoint{r.Right + 5, r.Bottom + 5}, 0);
  EXPECT_EQ(TextOf(*target), "f(DefBox)");
  EXPECT_EQ(h.PendingUndo, nullptr);
  EXPECT_EQ(h.SavedHighlight, nullptr);
  EXPECT_EQ(Doc->UndoStack->GetCount(), records);
  EXPECT_TRUE(earlier->IsSelected());
  EXPECT_EQ(File->Modified, 0);
  EXPECT_TRUE(SameBytes(Stored(), before));
}

// A button-down that comes again before the button-up starts the
// Ctrl-sweep afresh from the earlier selection.
TEST_F(CtrlSweepTest, ASecondButtonDownStartsTheCtrlSweepAfresh) {
  TMathObj* earlier = AddEquation(300, 100, "b");
  TMathObj* target = AddEquation(300, 400, "f(DefBox)");
  TMouseHighlightObj& h = StartMouse();
  SweepAround(h, *earlier, *earlier);
  const TBytes before = Stored();
  const TLRect r = target->GetBounds();
  h.MouseDown(TLPoint{r.Left - 5, r.Top - 5}, ssCtrl);
  h.MouseMove(TLPoint{r.Right + 5, r.Bottom + 5});
  SweepAround(h, *target, *target, ssCtrl);
  EXPECT_EQ(TextOf(*target), "f(b)");
  EXPECT_TRUE(earlier->IsSelected());
  EditUndo();
  EXPECT_EQ(TextOf(*target), "f(DefBox)");
  EXPECT_TRUE(earlier->IsSelected());
  EXPECT_FALSE(earlier->IsMarked());
  EXPECT_TRUE(SameBytes(Stored(), before));
}

// Ctrl without highlighted equation parts is an ordinary sweep.
TEST_F(CtrlSweepTest, CtrlOverTextOnlyIsAnOrdinarySweep) {
  TParagraphObj* p = AddText(0, "hello world");
  TMathObj* target = AddEquation(300, 400, "f(DefBox)");
  TMouseHighlightObj& h = StartMouse();
  int32_t x = 0, y = 0;
  p->LocationOf(Surface, 2, x, y);
  int32_t x2 = 0, y2 = 0;
  p->LocationOf(Surface, 8, x2, y2);
  SweepFromTo(h, TLPoint{x, y + 5}, TLPoint{x2, y2 + 5}, 0);
  ASSERT_EQ(h.GetSelectedText(), "llo wo");
  const TLRect r = target->GetBounds();
  h.MouseDown(TLPoint{r.Left - 5, r.Top - 5}, ssCtrl);
  EXPECT_EQ(h.Mode, THighlightMode::Sweep);
  EXPECT_EQ(h.PendingUndo, nullptr);
  h.MouseUp(input::mbLeft, TLPoint{r.Right + 5, r.Bottom + 5}, ssCtrl);
  EXPECT_EQ(TextOf(*target), "f(DefBox)");
  EXPECT_TRUE(target->IsSelected());
}

// Undo of a drop brings back the document as stored before it, with the
// earlier selection; redo the filled placeholders.
TEST_F(CtrlSweepTest, UndoOfADropRestoresTheStoredBytesAndRedoRepeatsIt) {
  TMathObj* b = AddEquation(300, 100, "b");
  TMathObj* c = AddEquation(700, 100, "c");
  TMathObj* target = AddEquation(300, 400, "h(DefBox, DefBox, DefBox)");
  TMouseHighlightObj& h = StartMouse();
  SweepAround(h, *b, *c);
  const TBytes before = Stored();
  SweepAround(h, *target, *target, ssCtrl);
  ASSERT_EQ(TextOf(*target), "h(b, c, c)");
  const TBytes after = Stored();

  EditUndo();
  EXPECT_EQ(TextOf(*target), "h(DefBox, DefBox, DefBox)");
  EXPECT_TRUE(b->IsSelected());
  EXPECT_TRUE(c->IsSelected());
  EXPECT_TRUE(SameBytes(Stored(), before));
  EditRedo();
  EXPECT_EQ(TextOf(*target), "h(b, c, c)");
  EXPECT_TRUE(SameBytes(Stored(), after));
}

// Within one equation: a part of it fills a placeholder of the same
// equation, and undo brings back the equation and its selection.
TEST_F(CtrlSweepTest, APartFillsAPlaceholderOfItsOwnEquationAndUndoBringsItBack) {
  TMathObj* e = AddEquation(300, 100, "Add(q, DefBox)");
  TMouseHighlightObj& h = StartMouse();
  SweepInside(h, *e->GetParamSlot(1));
  ASSERT_TRUE(e->GetParamSlot(1)->IsSelected());
  const TBytes before = Stored();
  SweepInside(h, *e->GetParamSlot(2), ssCtrl);
  EXPECT_EQ(TextOf(*e), "Add(q, q)");
  EXPECT_TRUE(e->GetParamSlot(1)->IsSelected());
  EXPECT_FALSE(e->GetParamSlot(2)->HasState(TDisplayState::Selected));
  EXPECT_FALSE(e->HasState(TDisplayState::Marked));

  EditUndo();
  EXPECT_EQ(TextOf(*e), "Add(q, DefBox)");
  EXPECT_TRUE(e->GetParamSlot(1)->IsSelected());
  EXPECT_FALSE(e->HasState(TDisplayState::Marked));
  EXPECT_TRUE(SameBytes(Stored(), before));
}

}  // namespace
}  // namespace tavlin::test
