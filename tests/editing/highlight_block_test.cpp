#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "editing/base_highlight.h"
#include "editing/highlight_fixtures.h"
#include "editing/selection_undo.h"
#include "text/control_obj.h"

namespace tavlin::test {
namespace {

using ::testing::ElementsAre;

// A block from the middle of one paragraph, over an equation and a page
// break, to the middle of a later paragraph.
class HighlightBlockTest : public THighlightTest {
protected:
  void Build() {
    First = AddText(0, "hello world");
    Box = AddBox(300, 102);
    Break = AddHardBreak(204);
    Second = AddText(255, "second line");
    Tail = AddText(357, "tail");
    Start();
    Select();
    // As the window shows it: measured again with the selection (a
    // selected run is measured apart, which may round differently).
    for (TObject* item : *Doc) {
      auto* obj = static_cast<TDisplayObj*>(item);
      obj->LayoutValid = 0;
      obj->Layout(Surface);
    }
  }
  void Select() {
    First->SetSelection(6, 11);
    Box->SetSelected(true);
    Break->SetSelected(true);
    Second->SetSelection(0, 7);
    SetRange(0, 3, 4);
    Highlight->AnchorPoint =
        std::make_unique<TPointObj>(First->GetX(TAnchor::TopLeft) + 200, First->GetY(TAnchor::TopLeft));
  }
  // One user action, as the editing keys begin it.
  void BeginAction(uint8_t kind) {
    Document->UndoStack->Push(std::make_unique<THighlightUndo>(*Highlight, kind, Caret));
  }
  std::vector<std::string> Texts() const {
    std::vector<std::string> texts;
    for (TObject* item : *Doc)
      if (auto* p = dynamic_cast<TParagraphObj*>(item)) texts.push_back(p->GetText());
    return texts;
  }

  TParagraphObj* First = nullptr;
  TMathObj* Box = nullptr;
  THardPageBrkObj* Break = nullptr;
  TParagraphObj* Second = nullptr;
  TParagraphObj* Tail = nullptr;
};

TEST_F(HighlightBlockTest, CopyTakesTheSelectedPartsInOrder) {
  Build();
  const TBytes before = Stored();
  std::unique_ptr<TDisplayCollection> copy = Highlight->CopySelection();
  ASSERT_EQ(copy->GetCount(), 4);
  EXPECT_EQ(copy->At<TParagraphObj>(0)->GetText(), "world");
  auto* equation = dynamic_cast<TMathObj*>(copy->At<TDisplayObj>(1));
  ASSERT_NE(equation, nullptr);
  EXPECT_TRUE(equation->HasName("DefBox"));
  EXPECT_FALSE(equation->IsSelected());
  EXPECT_TRUE(copy->At<TDisplayObj>(2)->IsBreak());
  EXPECT_FALSE(copy->At<TDisplayObj>(2)->IsSelected());
  EXPECT_EQ(copy->At<TParagraphObj>(3)->GetText(), "second ");
  // The copies are the collection's own, in its own styles.
  EXPECT_NE(copy->Defaults, Document->Defaults);
  EXPECT_EQ(copy->At<TParagraphObj>(0)->Style->GetName(), First->Style->GetName());
  EXPECT_NE(copy->At<TParagraphObj>(0)->Style, First->Style);
  EXPECT_EQ(copy->At<TDisplayObj>(1)->GetY(TAnchor::TopLeft), Box->GetY(TAnchor::TopLeft));
  // Copying changes nothing.
  EXPECT_TRUE(SameBytes(Stored(), before));
}

// A soft page break is never copied, even when highlighted.
TEST_F(HighlightBlockTest, CopyLeavesSoftBreaksOut) {
  AddText(0, "x");
  TBaseHighlightObj& h = Start();
  auto soft = std::make_unique<TSoftPageBrkObj>(Text(), 60, 60);
  soft->SetSelected(true);
  Doc->Add(std::move(soft));
  SetRange(0, 1, 1);
  EXPECT_EQ(h.CopySelection()->GetCount(), 0);
}

// Deleting a block from mid-paragraph to mid-paragraph leaves one
// paragraph; undo brings back exactly the stored document.
TEST_F(HighlightBlockTest, DeleteJoinsTheEndsAndUndoRestoresTheBytes) {
  Build();
  const TBytes before = Stored();
  BeginAction(12);
  Highlight->DeleteSelection();
  EXPECT_THAT(Texts(), ElementsAre("hello line", "tail"));
  EXPECT_EQ(Doc->GetCount(), 2);
  // Caret mode at the anchor, in what is left of the first paragraph.
  EXPECT_EQ(Highlight->Mode, THighlightMode::Caret);
  EXPECT_EQ(Highlight->Paragraph, First);
  EXPECT_EQ(Highlight->AnchorObj, First);
  EXPECT_FALSE(First->IsSelected());
  const TBytes after = Stored();

  EditUndo();
  EXPECT_TRUE(SameBytes(Stored(), before));
  EXPECT_EQ(Highlight->Mode, THighlightMode::Block);
  EXPECT_EQ(Highlight->SelCount, 4);
  EXPECT_EQ(Highlight->GetSelectedText(), "worldsecond ");
  EditRedo();
  EXPECT_TRUE(SameBytes(Stored(), after));
  EXPECT_THAT(Texts(), ElementsAre("hello line", "tail"));
  EditUndo();
  EXPECT_THAT(Texts(), ElementsAre("hello world", "second line", "tail"));
  EXPECT_EQ(Doc->GetCount(), 5);
}

// Whole paragraphs leave no text in their rows: what follows closes up.
TEST_F(HighlightBlockTest, DeletingWholeParagraphsClosesTheirRows) {
  TParagraphObj* one = AddText(0, "one");
  TParagraphObj* two = AddText(102, "two");
  TParagraphObj* tail = AddText(306, "tail");
  Start();
  one->SetSelection(0, 3);
  two->SetSelection(0, 3);
  SetRange(0, 1, 2);
  const TBytes before = Stored();
  const int32_t freed = two->GetY(TAnchor::BottomLeft) - one->GetY(TAnchor::TopLeft);
  BeginAction(12);
  Highlight->DeleteSelection();
  EXPECT_THAT(Texts(), ElementsAre("tail"));
  EXPECT_EQ(tail->GetY(TAnchor::TopLeft), 306 - freed);
  Undo();
  EXPECT_TRUE(SameBytes(Stored(), before));
}

// Without join the parts stay apart.
TEST_F(HighlightBlockTest, DeleteItemsWithoutJoinKeepsBothParagraphs) {
  Build();
  const TBytes before = Stored();
  BeginAction(12);
  Highlight->DeleteItems(false);
  EXPECT_THAT(Texts(), ElementsAre("hello ", "line", "tail"));
  EXPECT_EQ(Doc->GetCount(), 3);
  Undo();
  EXPECT_TRUE(SameBytes(Stored(), before));
}

TEST_F(HighlightBlockTest, CutGivesTheCopyAndDeletes) {
  Build();
  const TBytes before = Stored();
  BeginAction(13);
  std::unique_ptr<TDisplayCollection> cut = Highlight->Cut();
  ASSERT_EQ(cut->GetCount(), 4);
  EXPECT_EQ(cut->At<TParagraphObj>(3)->GetText(), "second ");
  EXPECT_THAT(Texts(), ElementsAre("hello line", "tail"));
  Undo();
  EXPECT_TRUE(SameBytes(Stored(), before));
}

// A highlighted part of an equation becomes the placeholder box.
TEST_F(HighlightBlockTest, DeletingPartOfAnEquationLeavesAPlaceholder) {
  TMathObj* f = AddWithSelectedPart(300, 0);
  Start();
  SetRange(0, 0, 1, THighlightMode::Equation, TSelKind::Equation);
  const TBytes before = Stored();
  BeginAction(12);
  Highlight->DeleteItems(true);
  ASSERT_EQ(Doc->GetCount(), 1);
  EXPECT_EQ(Doc->At<TDisplayObj>(0), f);
  ASSERT_EQ(f->PartCount(), 1);
  auto* part = dynamic_cast<TMathObj*>(f->Part(0));
  ASSERT_NE(part, nullptr);
  EXPECT_TRUE(part->HasName("DefBox"));
  Undo();
  EXPECT_TRUE(SameBytes(Stored(), before));
}

// The copy's defaults carry the page setup in force where it begins.
TEST_F(HighlightBlockTest, TheCopyTakesThePageSetupInForceAtItsStart) {
  AddText(0, "before");
  AddSection(102, TBreakKind::SoftPage, 300, 400);
  TParagraphObj* after = AddText(204, "after");
  Start();
  after->SetSelection(0, 5);
  SetRange(2, 2, 1);
  std::unique_ptr<TDisplayCollection> copy = Highlight->CopySelection();
  ASSERT_EQ(copy->GetCount(), 1);
  const auto* margins = copy->GetDefaults().PageSetup->FindControl<TMarginCtrlObj>();
  ASSERT_NE(margins, nullptr);
  EXPECT_EQ(margins->LeftMargin, 300);
  EXPECT_EQ(margins->RightMargin, 400);
  // The document's own defaults are untouched.
  EXPECT_EQ(Defaults->PageSetup->FindControl<TMarginCtrlObj>()->LeftMargin, DefaultMargin);
}

// After a deletion the caret goes to the anchor when it lay before the
// caret, else it stays; without a paragraph there, between objects.
TEST_F(HighlightBlockTest, AfterADeletionTheCaretGoesToTheEarlierOfAnchorAndCaret) {
  AddText(0, "top");
  TMathObj* box = AddBox(300, 204);
  AddText(408, "bottom");
  Start();
  struct Case {
    TLPoint anchor, caret;
    int32_t wantY;
  };
  for (const Case& c : {Case{{Left, 102}, {Left, 255}, 102}, Case{{Left, 255}, {Left, 153}, 153}}) {
    if (!Doc->InDocument(*box)) Undo();
    box->SetSelected(true);
    SetRange(1, 1, 1);
    Highlight->AnchorPoint = std::make_unique<TPointObj>(c.anchor.X, c.anchor.Y);
    Caret.MoveTo(c.caret.X, c.caret.Y);
    Document->UndoStack->Push(std::make_unique<THighlightUndo>(*Highlight, 12, Caret));
    Highlight->DeleteSelection();
    EXPECT_FALSE(Doc->InDocument(*box));
    EXPECT_EQ(Highlight->Mode, THighlightMode::Caret);
    EXPECT_EQ(Highlight->Paragraph, nullptr);
    EXPECT_EQ(Caret.Y, c.wantY) << c.anchor.Y << " / " << c.caret.Y;
    EXPECT_EQ(Highlight->GetFocusRect(), Caret.GetRect());
  }
}

// Deleting with nothing highlighted changes nothing.
TEST_F(HighlightBlockTest, DeletingAnEmptyBlockChangesNothing) {
  Build();
  First->Deselect();
  Box->Deselect();
  Break->Deselect();
  Second->Deselect();
  const TBytes before = Stored();
  BeginAction(12);
  Highlight->DeleteSelection();
  EXPECT_TRUE(SameBytes(Stored(), before));
  EXPECT_EQ(Highlight->Mode, THighlightMode::Caret);
  // The (empty) step is still there to undo.
  ASSERT_FALSE(Document->UndoStack->IsEmpty());
  EXPECT_EQ(Document->UndoStack->Top()->Action, 12);
}

// ---------------------------------------------------------------------------
// The selection record

TEST_F(HighlightBlockTest, TheRecordSavesAndRestoresTheSelection) {
  Build();
  Caret.MoveTo(500, 260);
  THighlightUndo record(*Highlight, 12, Caret);
  EXPECT_EQ(record.Action, 12);
  EXPECT_EQ(record.FirstItem, First);
  EXPECT_EQ(record.LastItem, Second);
  EXPECT_EQ(record.ItemUndos.size(), 4u);
  EXPECT_EQ(record.EquationUndo, nullptr);

  // Another selection, elsewhere.
  Highlight->Unhighlight();
  Highlight->SetSelection(THighlightMode::Caret, Tail);
  Caret.MoveTo(0, 400);

  EXPECT_EQ(record.Undo(*Document, Surface), nullptr);
  EXPECT_TRUE(record.Done);
  EXPECT_EQ(First->SelectedText(), "world");
  EXPECT_EQ(Second->SelectedText(), "second ");
  EXPECT_TRUE(Box->IsSelected());
  EXPECT_TRUE(Break->IsSelected());
  EXPECT_EQ(Caret.X, 500);
  EXPECT_EQ(Caret.Y, 260);

  std::unique_ptr<TBaseHighlightObj> saved = record.TakeHighlight();
  ASSERT_NE(saved, nullptr);
  EXPECT_EQ(saved->Mode, THighlightMode::Block);
  EXPECT_EQ(saved->FirstIndex, 0);
  EXPECT_EQ(saved->LastIndex, 3);
  EXPECT_EQ(saved->SelCount, 4);
  EXPECT_EQ(saved->AnchorPoint->X, First->GetX(TAnchor::TopLeft) + 200);
  EXPECT_NE(saved->AnchorPoint.get(), Highlight->AnchorPoint.get());
  EXPECT_EQ(record.TakeHighlight(), nullptr);

  // Done: a second undo does nothing.
  Box->Deselect();
  EXPECT_EQ(record.Undo(*Document, Surface), nullptr);
  EXPECT_FALSE(Box->IsSelected());
}

// In equation mode the record keeps the equation's highlighted part.
TEST_F(HighlightBlockTest, TheRecordOfAnEquationKeepsItsHighlightedPart) {
  TMathObj* f = AddWithSelectedPart(300, 0);
  Start();
  Highlight->SetSelection(THighlightMode::Equation, f);
  f->Part(0)->SetSelected(true);
  THighlightUndo record(*Highlight, 2, Caret);
  ASSERT_NE(record.EquationUndo, nullptr);
  EXPECT_TRUE(record.ItemUndos.empty());

  f->Deselect();
  ASSERT_FALSE(f->HasState(TDisplayState::Selected));
  (void)record.Undo(*Document, Surface);
  EXPECT_FALSE(f->IsSelected());
  EXPECT_TRUE(f->Part(0)->IsSelected());
}

// Pushed first, the record gives the action its kind; kinds 3 merge.
TEST_F(HighlightBlockTest, TheKindIsTheActionCodeOfTheStep) {
  TParagraphObj* p = AddText(0, "ab");
  Start();
  Highlight->SetSelection(THighlightMode::Caret, p);
  for (char c : std::string("xy")) {
    BeginAction(uaTyping);
    Document->UndoStack->Push(std::make_unique<TTextUndo>(*p, uaFurther));
    ASSERT_TRUE(p->InsertChar(c));
  }
  ASSERT_GE(Document->UndoStack->GetCount(), 1);
  EXPECT_EQ(Document->UndoStack->At(0)->Action, uaTyping);
  Undo();
  EXPECT_EQ(p->GetText(), "ab");
  EXPECT_TRUE(Document->UndoStack->IsEmpty());
}

}  // namespace
}  // namespace tavlin::test
