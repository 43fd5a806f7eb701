// The right-button drag of the window's highlight: text copied to where
// it is dropped and deleted where it was, equations moved with the
// outline, refusals, and the undo step of a move.
#include <gtest/gtest.h>

#include "editing/doc_highlight.h"
#include "editing/mouse_fixtures.h"
#include "persist/cursor_list.h"

namespace tavlin::test {
namespace {

class DocDragTest : public TMouseTest {
protected:
  TDocHighlightObj& StartDoc() { return *(Doc_ = &StartAs<TDocHighlightObj>()); }

  TLPoint At(TParagraphObj& p, int32_t offset) {
    int32_t x = 0, y = 0;
    p.LocationOf(Surface, offset, x, y);
    return TLPoint{x, y + 5};
  }
  // The text from offset from to offset to of p, selected with the left
  // button.
  void SelectText(TParagraphObj& p, int32_t from, int32_t to) {
    SweepFromTo(*Doc_, At(p, from), At(p, to), 0);
    ASSERT_EQ(Doc_->Mode, THighlightMode::Block);
  }
  // The right button down at from and up at to, passing the middle.
  void Drag(TLPoint from, TLPoint to) {
    ASSERT_TRUE(Doc_->BeginDrag(from));
    EXPECT_EQ(Doc_->Mode, THighlightMode::DragMove);
    EXPECT_TRUE(View.MouseCaptured());
    EXPECT_EQ(CursorList->Current, Doc_->DragKind == TSelKind::Equations ? crArrow : crDrag);
    Doc_->DragOver(TLPoint{(from.X + to.X) / 2, (from.Y + to.Y) / 2}, true);
    Doc_->DragOver(to, true);
    Doc_->EndDrag(input::mbRight, to);
    EXPECT_FALSE(View.MouseCaptured());
    EXPECT_EQ(CursorList->Current, crDefault);
    EXPECT_EQ(Doc_->DragStart, nullptr);
    EXPECT_EQ(Doc_->Mover, nullptr);
  }
  // The document as stored once every object is laid out and placed again
  // as it stands, selection included (the window's repaint does the same).
  TBytes Relaid() {
    for (TObject* item : *Doc) static_cast<TDisplayObj*>(item)->LayoutValid = 0;
    return Stored();
  }
  std::vector<std::string> Texts() const {
    std::vector<std::string> texts;
    for (TObject* item : *Doc)
      if (auto* p = dynamic_cast<TParagraphObj*>(static_cast<TDisplayObj*>(item))) texts.push_back(p->GetText());
    return texts;
  }

  TDocHighlightObj* Doc_ = nullptr;
};

// Below itself the copy goes in first and the source goes after, above
// itself the other way round: either way the text lands where it was
// dropped, and one undo brings the document back as it was stored.
TEST_F(DocDragTest, DraggedTextLandsWhereItIsDroppedAndUndoBringsItBack) {
  struct Case {
    int source, from, to;
    int target, at;
    std::vector<std::string> want;
  };
  // A whole paragraph leaves its line, which closes: what was below it
  // moves up only after the copy went in.
  for (const Case& c :
       {Case{0, 4, 7, 2, 2, {"one ", "three", "fotwour"}}, Case{2, 2, 4, 0, 3, {"oneur two", "three", "fo"}},
        Case{1, 0, 5, 2, 2, {"one two", "fothreeur"}}, Case{2, 0, 4, 0, 3, {"onefour two", "three"}}}) {
    SCOPED_TRACE(c.want.back());
    Doc->FreeAll();
    std::vector<TParagraphObj*> p{AddText(0, "one two"), AddText(102, "three"), AddText(204, "four")};
    TDocHighlightObj& h = StartDoc();
    SelectText(*p[static_cast<std::size_t>(c.source)], c.from, c.to);
    const TBytes before = Relaid();
    const int records = Doc->UndoStack->GetCount();

    Drag(At(*p[static_cast<std::size_t>(c.source)], (c.from + c.to) / 2),
         At(*p[static_cast<std::size_t>(c.target)], c.at));
    EXPECT_EQ(Texts(), c.want);
    EXPECT_EQ(h.Mode, THighlightMode::Caret);
    EXPECT_NE(h.Paragraph, nullptr);
    EXPECT_GT(Doc->UndoStack->GetCount(), records);

    EditUndo();
    EXPECT_EQ(Texts(), (std::vector<std::string>{"one two", "three", "four"}));
    EXPECT_TRUE(SameBytes(Stored(), before));
  }
}

// Dropped where no paragraph stands, the text becomes a paragraph of its
// own there, in the document's styles.
TEST_F(DocDragTest, TextDroppedInEmptySpaceBecomesAParagraphThere) {
  TParagraphObj* p = AddText(0, "one two");
  AddText(102, "three");
  TDocHighlightObj& h = StartDoc();
  SelectText(*p, 4, 7);
  const TBytes before = Relaid();
  Drag(At(*p, 5), TLPoint{Left + 10, 400});
  EXPECT_EQ(Texts(), (std::vector<std::string>{"one ", "three", "two"}));
  ASSERT_NE(h.Paragraph, nullptr);
  EXPECT_EQ(h.Paragraph->GetText(), "two");
  EXPECT_EQ(h.Paragraph->Style, Text());
  EXPECT_EQ(h.Paragraph->GetY(TAnchor::TopLeft), Doc->LineY(Left, 400, TWhichLine::At));
  EditUndo();
  EXPECT_EQ(Texts(), (std::vector<std::string>{"one two", "three"}));
  EXPECT_TRUE(SameBytes(Stored(), before));
}

// Dropped right beside itself, just before or just after the selected
// text on its line, the text stays as it was.
TEST_F(DocDragTest, TextDroppedBesideItselfOnItsLineStaysAsItWas) {
  for (int32_t at : {2, 5}) {
    SCOPED_TRACE(at);
    Doc->FreeAll();
    TParagraphObj* p = AddText(0, "hello world");
    AddText(102, "next");
    StartDoc();
    SelectText(*p, 2, 5);
    Drag(At(*p, 3), At(*p, at));
    EXPECT_EQ(Texts(), (std::vector<std::string>{"hello world", "next"}));
  }
}

// A drop inside the selection moves nothing: block mode again, the caret
// back where the drag began, and no undo step.
TEST_F(DocDragTest, ADropInsideTheSelectionCancels) {
  TParagraphObj* p = AddText(0, "hello world");
  TDocHighlightObj& h = StartDoc();
  SelectText(*p, 2, 8);
  const TPointObj caret(Caret.X, Caret.Y);
  const int records = Doc->UndoStack->GetCount();
  Drag(At(*p, 3), At(*p, 6));
  EXPECT_EQ(h.Mode, THighlightMode::Block);
  EXPECT_EQ(h.GetSelectedText(), "llo wo");
  EXPECT_EQ(Caret.X, caret.X);
  EXPECT_EQ(Caret.Y, caret.Y);
  EXPECT_EQ(Doc->UndoStack->GetCount(), records);
}

// One equation dragged with the outline: moved by the outline's offset
// and edited afterwards; one undo puts it back.
TEST_F(DocDragTest, OneEquationMovesByTheOutlinesOffsetAndIsEditedAfterwards) {
  TMathObj* e = AddEquation(300, 100, "Add(a, b)");
  TDocHighlightObj& h = StartDoc();
  SweepAround(h, *e, *e);
  const TLRect box = e->GetBounds();
  const TBytes before = Relaid();
  const TLPoint from{box.Left + 5, box.Top + 5};
  Drag(from, TLPoint{from.X + 200, from.Y + 300});

  ASSERT_EQ(Doc->GetCount(), 1);
  auto* moved = Doc->At<TMathObj>(0);
  EXPECT_EQ(TextOf(*moved), "Add(a, b)");
  EXPECT_EQ(moved->GetBounds().Left, box.Left + 200);
  EXPECT_EQ(moved->GetBounds().Top, box.Top + 300);
  EXPECT_EQ(h.Mode, THighlightMode::Equation);
  EXPECT_EQ(h.AnchorObj, moved);
  EXPECT_EQ(Caret.X, moved->GetX(TAnchor::TopLeft));
  EXPECT_EQ(Caret.Y, moved->GetY(TAnchor::TopLeft));

  EditUndo();
  EXPECT_EQ(Doc->At<TMathObj>(0)->GetBounds().Left, box.Left);
  EXPECT_TRUE(SameBytes(Relaid(), before));
}

// An equation edited at one of its parts moves as a whole, the part
// still highlighted and still edited.
TEST_F(DocDragTest, AnEquationEditedAtAPartMovesWholeAndStaysEdited) {
  TMathObj* e = AddEquation(300, 100, "Add(p, q)");
  TDocHighlightObj& h = StartDoc();
  SweepInside(h, *e->GetParamSlot(2));
  ASSERT_EQ(h.Mode, THighlightMode::Equation);
  ASSERT_EQ(h.Current, e->GetParamSlot(2));
  const TLRect box = e->GetBounds();
  const TBytes before = Relaid();
  const TLRect part = e->GetParamSlot(2)->GetBounds();
  const TLPoint from{part.Left + 1, part.Top + 1};
  Drag(from, TLPoint{from.X + 150, from.Y + 250});

  ASSERT_EQ(Doc->GetCount(), 1);
  EXPECT_EQ(Doc->At<TMathObj>(0), e);
  EXPECT_EQ(TextOf(*e), "Add(p, q)");
  EXPECT_EQ(e->GetBounds().Left, box.Left + 150);
  EXPECT_EQ(e->GetBounds().Top, box.Top + 250);
  EXPECT_EQ(h.Mode, THighlightMode::Equation);
  EXPECT_EQ(h.Equation, e);
  EXPECT_EQ(h.Current, e->GetParamSlot(2));
  EXPECT_TRUE(e->GetParamSlot(2)->IsSelected());

  EditUndo();
  EXPECT_EQ(e->GetBounds().Left, box.Left);
  EXPECT_TRUE(SameBytes(Relaid(), before));
}

// Over a place where nothing may be dropped the outline goes and the drag
// cursor and the block caret show; back over the page the outline follows
// the pointer again from where the drag began.
TEST_F(DocDragTest, ARefusedPlaceRemovesTheOutlineUntilThePointerComesBack) {
  TMathObj* e = AddEquation(300, 100, "b");
  TDocHighlightObj& h = StartDoc();
  SweepAround(h, *e, *e);
  const TLRect box = e->GetBounds();
  const TLPoint from{box.Left + 2, box.Top + 2};
  ASSERT_TRUE(h.BeginDrag(from));
  ASSERT_NE(h.Mover, nullptr);
  EXPECT_EQ(CursorList->Current, crArrow);
  EXPECT_FALSE(Caret.Wanted);

  h.DragOver(TLPoint{-50, from.Y}, true);
  EXPECT_EQ(h.Mover, nullptr);
  EXPECT_EQ(CursorList->Current, crDrag);
  EXPECT_TRUE(Caret.Wanted);
  // A left button coming up does not end the drag.
  h.EndDrag(input::mbLeft, TLPoint{-50, from.Y});
  EXPECT_EQ(h.Mode, THighlightMode::DragMove);

  h.DragOver(TLPoint{from.X + 100, from.Y + 200}, true);
  ASSERT_NE(h.Mover, nullptr);
  EXPECT_EQ(CursorList->Current, crArrow);
  h.EndDrag(input::mbRight, TLPoint{from.X + 100, from.Y + 200});
  EXPECT_EQ(Doc->At<TMathObj>(0)->GetBounds().Left, box.Left + 100);
  EXPECT_EQ(Doc->At<TMathObj>(0)->GetBounds().Top, box.Top + 200);
  EXPECT_EQ(CursorList->Current, crDefault);
}

// A window closed during a drag leaves the cursor as it was.
TEST_F(DocDragTest, AHighlightGoneDuringADragRestoresTheCursor) {
  TMathObj* e = AddEquation(300, 100, "b");
  TDocHighlightObj& h = StartDoc();
  SweepAround(h, *e, *e);
  const TLRect box = e->GetBounds();
  ASSERT_TRUE(h.BeginDrag(TLPoint{box.Left + 2, box.Top + 2}));
  ASSERT_NE(CursorList->Current, crDefault);
  Highlight.reset();
  EXPECT_EQ(CursorList->Current, crDefault);
}

// No drag begins outside the selection, during a drag or during a
// Ctrl-sweep; nothing is recorded.
TEST_F(DocDragTest, ADragIsRefusedOutsideTheSelectionAndDuringAnotherGesture) {
  TMathObj* e = AddEquation(300, 100, "b");
  TMathObj* other = AddEquation(300, 500, "c");
  TDocHighlightObj& h = StartDoc();
  SweepAround(h, *e, *e);
  const TLRect box = e->GetBounds();
  const TLPoint inside{box.Left + 2, box.Top + 2};
  const int records = Doc->UndoStack->GetCount();

  EXPECT_FALSE(h.BeginDrag(TLPoint{box.Left, box.Bottom + 200}));
  EXPECT_EQ(h.Mode, THighlightMode::Equation);

  const TLRect r = other->GetBounds();
  h.MouseDown(TLPoint{r.Left - 5, r.Top - 5}, ssCtrl);
  ASSERT_EQ(h.Mode, THighlightMode::CtrlSweep);
  EXPECT_FALSE(h.BeginDrag(inside));
  EXPECT_EQ(h.Mode, THighlightMode::CtrlSweep);
  h.MouseUp(input::mbLeft, TLPoint{r.Left - 5, r.Top - 5}, 0);
  EXPECT_EQ(Doc->UndoStack->GetCount(), records);

  ASSERT_TRUE(h.BeginDrag(inside));
  EXPECT_FALSE(h.BeginDrag(inside));
  EXPECT_EQ(h.Mode, THighlightMode::DragMove);
  h.EndDrag(input::mbRight, inside);
  EXPECT_FALSE(View.MouseCaptured());
}

}  // namespace
}  // namespace tavlin::test
