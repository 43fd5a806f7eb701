/*
 * Drives the mouse highlight through whole gestures and checks the state each one leaves. A test
 * adds its content, calls StartMouse(), and sends a press, a move and a release, mostly through
 * Sweep(). The release turns sweep mode into a caret, a block or the editing of an equation,
 * depending on what lay between the two points.
 */
#include "editing/mouse_highlight.h"

#include <gtest/gtest.h>

#include "editing/highlight_fixtures.h"
#include "editing/queue_obj.h"
#include "harness/seams.h"

namespace tavlin::test {
namespace {

class MouseHighlightTest : public THighlightTest {
protected:
  // Call this once the content is in. Highlight owns the object and Mouse only points to it,
  // giving access to the derived class, so Mouse must not be used after Highlight is reset.
  TMouseHighlightObj& StartMouse() {
    Document->Attach(Surface);
    AttachStacks();
    auto mouse = std::make_unique<TMouseHighlightObj>(Surface, Caret, nullptr, *Document);
    Mouse = mouse.get();
    Highlight = std::move(mouse);
    return *Mouse;
  }
  // Down at from, through the points, up at to.
  void Sweep(TLPoint from, TLPoint to) {
    // The sweep's point exists from the press to the release, and afterwards both it and the
    // sweep's caret must be gone. The move goes to the middle of the path, so that even a short
    // sweep has one step between its ends.
    Mouse->MouseDown(from, 0);
    EXPECT_EQ(Mouse->Mode, THighlightMode::Sweep);
    ASSERT_NE(Mouse->SweepPoint, nullptr);
    Mouse->MouseMove(TLPoint{(from.X + to.X) / 2, (from.Y + to.Y) / 2});
    Mouse->MouseUp(input::mbLeft, to, 0);
    EXPECT_EQ(Mouse->SweepPoint, nullptr);
    EXPECT_EQ(Mouse->SweepCaret, nullptr);
  }
  // The point lies 5 below the top of the line, so that it falls inside the line and not on its
  // edge.
  TLPoint At(TParagraphObj& p, int32_t offset) {
    int32_t x = 0, y = 0;
    p.LocationOf(Surface, offset, x, y);
    return TLPoint{x, y + 5};
  }

  TMouseHighlightObj* Mouse = nullptr;
};

TEST_F(MouseHighlightTest, AClickPlacesTheCaretInTheParagraph) {
  TParagraphObj* p = AddText(0, "hello world");
  StartMouse();
  const TLPoint at = At(*p, 6);
  // Pressing and releasing at the same point makes the sweep a click.
  Sweep(at, at);
  EXPECT_EQ(Mouse->Mode, THighlightMode::Caret);
  EXPECT_EQ(Mouse->Paragraph, p);
  EXPECT_EQ(p->GetCaret(), 6);
  EXPECT_FALSE(p->IsSelected());
  // A clone (as the selection record keeps) is of the same class and state.
  std::unique_ptr<TMouseHighlightObj> clone = CloneOf(*Mouse);
  EXPECT_EQ(clone->Mode, THighlightMode::Caret);
  // The clone refers to the same paragraph object of the document and not to a copy of it.
  EXPECT_EQ(clone->Paragraph, p);
  EXPECT_EQ(clone->AnchorIndex, Mouse->AnchorIndex);
}

TEST_F(MouseHighlightTest, ASweepInsideOneParagraphSelectsTextOnly) {
  TParagraphObj* p = AddText(0, "hello world");
  TMathObj* box = AddBox(300, 102);
  StartMouse();
  Sweep(At(*p, 2), At(*p, 8));
  EXPECT_EQ(Mouse->Mode, THighlightMode::Block);
  EXPECT_EQ(Mouse->SelKind, TSelKind::Text);
  // Offsets 2 to 8 of "hello world", with the end not included.
  EXPECT_EQ(Mouse->GetSelectedText(), "llo wo");
  EXPECT_FALSE(box->IsSelected());
}

TEST_F(MouseHighlightTest, ASweepAcrossParagraphsIsABlock) {
  TParagraphObj* one = AddText(0, "hello world");
  TParagraphObj* two = AddText(102, "second line");
  StartMouse();
  Sweep(At(*one, 6), At(*two, 6));
  EXPECT_EQ(Mouse->Mode, THighlightMode::Block);
  EXPECT_EQ(Mouse->SelKind, TSelKind::Block);
  EXPECT_EQ(Mouse->SelCount, 2);
  EXPECT_EQ(Mouse->GetSelectedText(), "worldsecond");
}

// Empty space only: a plain caret at the top of the line under it.
TEST_F(MouseHighlightTest, ASweepOverEmptySpaceEndsAsACaretAtTheLineTop) {
  AddText(0, "top");
  AddText(1020, "bottom");
  StartMouse();
  // Halfway between the two paragraphs, far from the text of either.
  const int32_t y = 510 + 20;
  Sweep(TLPoint{400, y}, TLPoint{600, y + 5});
  EXPECT_EQ(Mouse->Mode, THighlightMode::Caret);
  EXPECT_EQ(Mouse->SelKind, TSelKind::Text);
  EXPECT_EQ(Mouse->Paragraph, nullptr);
  EXPECT_EQ(Caret.Y, Document->LineY(400, y, TWhichLine::At));
  EXPECT_EQ(Mouse->SelCount, 0);
}

// Inside one equation the sweep highlights a part of it and, on release,
// edits that equation.
TEST_F(MouseHighlightTest, ASweepInsideAnEquationEntersEquationMode) {
  TMathObj* f = AddWithSelectedPart(300, 0);
  // The equation is built with its part selected. That is cleared first, so the selection found at
  // the end can only come from the sweep.
  f->Deselect();
  StartMouse();
  const TLRect part = f->Part(0)->GetBounds();
  Sweep(TLPoint{part.Left + 1, part.Top + 1}, TLPoint{part.Right - 1, part.Bottom - 1});
  EXPECT_EQ(Mouse->Mode, THighlightMode::Equation);
  EXPECT_EQ(Mouse->AnchorObj, f);
  EXPECT_TRUE(f->HasSelectedPart());
}

// Backwards over equations on one line, from the right of the last one.
TEST_F(MouseHighlightTest, ASweepBackwardsOverEquationsOnOneLineFindsThemAll) {
  TMathObj* a = AddBox(300, 102);
  TMathObj* b = AddBox(600, 102);
  TMathObj* c = AddBox(900, 102);
  StartMouse();
  const TLRect ra = a->GetBounds();
  const TLRect rc = c->GetBounds();
  // The press is to the right of and below the last box and the release to the left of and above
  // the first, so the area between them covers all three.
  Sweep(TLPoint{rc.Right + 50, rc.Bottom + 5}, TLPoint{ra.Left - 5, ra.Top - 5});
  EXPECT_TRUE(Mouse->Backward);
  EXPECT_EQ(Mouse->Mode, THighlightMode::Block);
  EXPECT_EQ(Mouse->SelKind, TSelKind::Equations);
  EXPECT_EQ(Mouse->SelCount, 3);
  EXPECT_TRUE(a->IsSelected());
  EXPECT_TRUE(b->IsSelected());
  EXPECT_TRUE(c->IsSelected());
}

TEST_F(MouseHighlightTest, AnotherButtonUpIsRefusedWithABeep) {
  TParagraphObj* p = AddText(0, "hello world");
  StartMouse();
  TCountedBeeps beeps;
  Mouse->MouseDown(At(*p, 2), 0);
  // The wrong button must leave the sweep running, so that the left button can still finish it
  // below with the same text as an undisturbed sweep.
  Mouse->MouseUp(input::mbRight, At(*p, 8), 0);
  EXPECT_EQ(beeps.Count(), 1);
  EXPECT_EQ(Mouse->Mode, THighlightMode::Sweep);
  Mouse->MouseUp(input::mbLeft, At(*p, 8), 0);
  EXPECT_EQ(Mouse->GetSelectedText(), "llo wo");
}

}  // namespace
}  // namespace tavlin::test
