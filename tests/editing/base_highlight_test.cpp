/*
 * Checks the highlight object that tracks which document items are selected, in which mode, and
 * what menus and tool bars may show for them. The range is a pair of raw indices with a separate
 * count, SelCount, while the items carry their own selection state; queries combine the two, so
 * tests set them independently, even to combinations that disagree. Start creates the highlight,
 * and SetRange then writes the indices, the count and optionally the mode directly. Insertions and
 * removals reach the highlight through explicit ItemInserted and ItemRemoved calls.
 */
#include "editing/base_highlight.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "editing/highlight_fixtures.h"
#include "styles/para_data.h"
#include "styles/style.h"
#include "styles/style_list.h"
#include "text/attr_list.h"

namespace tavlin::test {
namespace {

using ::testing::ElementsAre;

using HighlightRangeTest = THighlightTest;

// ---------------------------------------------------------------------------
// The range model

TEST_F(HighlightRangeTest, ANewHighlightIsAnEmptyRangeAtTheCaret) {
  AddText(0, "one");
  AddText(102, "two");
  // At 110 the caret is level with the second paragraph, which starts at 102, hence the index 1
  // below.
  Caret.MoveTo(Left, 110);
  TBaseHighlightObj& h = Start();
  EXPECT_EQ(h.Mode, THighlightMode::Caret);
  EXPECT_EQ(h.AnchorIndex, 1);
  EXPECT_EQ(h.FirstIndex, 1);
  // An empty range is stored as a last index one below the first, here 1 and 0, so no separate
  // flag marks it.
  EXPECT_EQ(h.LastIndex, 0);
  EXPECT_EQ(h.SelCount, 0);
  EXPECT_EQ(h.AnchorObj, nullptr);
  EXPECT_TRUE(h.RangeItems().empty());
}

// Readers clamp the raw indices to the document; a reversed range is
// empty.
TEST_F(HighlightRangeTest, FirstAndLastClampToTheDocument) {
  for (int32_t y : {0, 51, 102}) AddText(y, "t");
  TBaseHighlightObj& h = Start();
  struct Case {
    int first, last, wantFirst, wantLast;
    std::size_t items;
  };
  // Each row gives the raw pair, the clamped pair and the item count. With three items, -3..90
  // reads as 0..2. A last index of -1 stays -1 instead of rising to 0, otherwise the empty range
  // 0..-1 would gain an item.
  for (const Case& c : {Case{-5, 1, 0, 1, 2}, Case{1, 40, 1, 2, 2}, Case{-3, 90, 0, 2, 3}, Case{2, 1, 2, 1, 0},
                        Case{0, -1, 0, -1, 0}}) {
    SetRange(c.first, c.last, 0);
    EXPECT_EQ(h.First(), c.wantFirst) << c.first;
    EXPECT_EQ(h.Last(), c.wantLast) << c.last;
    EXPECT_EQ(h.RangeItems().size(), c.items) << c.first << ".." << c.last;
  }
}

TEST_F(HighlightRangeTest, StartAtAnObjectMakesARangeOfIt) {
  AddText(0, "one");
  TParagraphObj* two = AddText(102, "two");
  // The paragraph's caret is set before StartAt, so that the highlight's caret can be seen to take
  // its place from it.
  two->SetCaret(2);
  TBaseHighlightObj& h = Start();
  h.StartAt(two);
  EXPECT_EQ(h.Paragraph, two);
  EXPECT_EQ(h.CurrentObj, two);
  EXPECT_EQ(h.AnchorObj, two);
  EXPECT_EQ(h.AnchorIndex, 1);
  EXPECT_EQ(h.FirstIndex, 1);
  EXPECT_EQ(h.LastIndex, 1);
  EXPECT_EQ(h.SelCount, 1);
  // The caret went to the paragraph's caret, and the anchor with it.
  int32_t x = 0, y = 0;
  two->LocationOf(Surface, 2, x, y);
  EXPECT_EQ(Caret.X, x);
  EXPECT_EQ(h.AnchorPoint->X, Caret.X);
  EXPECT_EQ(h.AnchorPoint->Y, Caret.Y);
}

// A paragraph that stops holding the caret gives its caret back to the
// start of its text.
TEST_F(HighlightRangeTest, LeavingAParagraphResetsItsCaret) {
  TParagraphObj* one = AddText(0, "one");
  TParagraphObj* two = AddText(102, "two");
  TBaseHighlightObj& h = Start();
  h.SetCurrent(one);
  one->SetCaret(3);
  // Setting the same paragraph again is not leaving it, so caret 3 must survive.
  h.SetCurrent(one);
  EXPECT_EQ(one->GetCaret(), 3);
  h.SetCurrent(two);
  EXPECT_EQ(h.Paragraph, two);
  EXPECT_EQ(one->GetCaret(), 0);
  // A box is no paragraph: it becomes the current object while Paragraph turns null.
  TMathObj* box = AddBox(300, 300);
  h.SetCurrent(box);
  EXPECT_EQ(h.Paragraph, nullptr);
  EXPECT_EQ(h.CurrentObj, box);
}

// Selecting one object: the mode follows its class; the object the
// selection already started in changes nothing.
TEST_F(HighlightRangeTest, SelectingOneObjectTakesTheModeOfItsClass) {
  TParagraphObj* text = AddText(0, "text");
  TMathObj* box = AddBox(300, 102);
  THardPageBrkObj* brk = AddHardBreak(255);
  TBaseHighlightObj& h = Start();
  struct Case {
    TCharDispObj* obj;
    THighlightMode mode;
    int index;
  };
  // The rows share one highlight, so each Select also has to replace the range of the row before;
  // SelCount stays 1 rather than adding up.
  for (const Case& c : {Case{text, THighlightMode::Caret, 0}, Case{box, THighlightMode::Equation, 1},
                        Case{brk, THighlightMode::Block, 2}}) {
    h.Select(c.obj);
    EXPECT_EQ(h.Mode, c.mode);
    EXPECT_EQ(h.AnchorObj, c.obj);
    EXPECT_EQ(h.FirstIndex, c.index);
    EXPECT_EQ(h.LastIndex, c.index);
    EXPECT_EQ(h.SelCount, 1);
  }
  // brk is still the anchor from the last row. Selecting it again leaves the Sweep mode alone,
  // where a fresh selection would have set Block.
  h.Mode = THighlightMode::Sweep;
  h.Select(brk);
  EXPECT_EQ(h.Mode, THighlightMode::Sweep);
  h.Select(nullptr);
  EXPECT_EQ(h.Mode, THighlightMode::Caret);
  EXPECT_EQ(h.AnchorObj, nullptr);
  EXPECT_EQ(h.SelCount, 0);
}

// Changing the mode clears the range, except out of a sweep or a drag
// and into a drag, which carry the highlight over.
TEST_F(HighlightRangeTest, ChangingTheModeClearsTheRangeUnlessADragOrSweepCarriesIt) {
  TMathObj* box = AddBox(300, 0);
  TBaseHighlightObj& h = Start();
  struct Case {
    THighlightMode from, to;
    bool kept;
  };
  for (const Case& c : {Case{THighlightMode::Block, THighlightMode::Caret, false},
                        Case{THighlightMode::Equation, THighlightMode::Block, false},
                        Case{THighlightMode::Sweep, THighlightMode::Block, true},
                        Case{THighlightMode::DragMove, THighlightMode::Caret, true},
                        Case{THighlightMode::Block, THighlightMode::DragMove, true}}) {
    // The box is selected anew for each row, because a row that clears the range leaves it
    // unselected.
    box->SetSelected(true);
    SetRange(0, 0, 1, c.from);
    h.SetMode(c.to);
    EXPECT_EQ(h.Mode, c.to);
    EXPECT_EQ(box->IsSelected(), c.kept) << int(c.from) << " -> " << int(c.to);
  }
}

TEST_F(HighlightRangeTest, TheBoxIsTheUnionOfTheHighlightedItems) {
  TParagraphObj* one = AddText(0, "one two");
  AddText(102, "unselected");
  TMathObj* box = AddBox(600, 204);
  Caret.MoveTo(400, 500);
  TBaseHighlightObj& h = Start();
  // The range spans three items but none is highlighted, so the layout falls back to an empty box
  // at the caret, (400, 500).
  SetRange(0, 2, 0);
  h.Layout(Surface);
  EXPECT_EQ(h.GetBounds(), (TLRect{400, 500, 400, 500}));
  EXPECT_EQ(h.Width, 0);

  // The first and third items get highlighted; the paragraph between them lies in the range but
  // does not count towards the box.
  one->SetSelection(0, 3);
  box->SetSelected(true);
  h.Layout(Surface);
  const TLRect a = one->GetBounds();
  const TLRect b = box->GetBounds();
  // The items lie one below the other, so the top comes from the first and the bottom from the
  // last, while left and right need the minimum and maximum of both.
  EXPECT_EQ(h.GetBounds(), (TLRect{std::min(a.Left, b.Left), a.Top, std::max(a.Right, b.Right), b.Bottom}));
  EXPECT_EQ(h.X, h.GetBounds().Left);
  EXPECT_EQ(h.Y, a.Top);
  EXPECT_EQ(h.Height, b.Bottom - a.Top);
  EXPECT_TRUE(h.Contains(b.Left + 1, b.Top + 1));
  EXPECT_EQ(h.WhereIs(b.Left, b.Bottom + 5), TWhereIs::Below);
  EXPECT_EQ(h.WhereIs(b.Left, a.Top - 5), TWhereIs::Above);
}

// Objects coming in or leaving under the range keep it on its items.
TEST_F(HighlightRangeTest, TheRangeFollowsInsertionsAndRemovals) {
  AddText(102, "a");
  TParagraphObj* b = AddText(204, "b");
  AddText(306, "c");
  TBaseHighlightObj& h = Start();
  b->SetSelection(0, 1);
  h.StartAt(b);
  SetRange(1, 1, 1);

  // The document is changed first and the highlight told afterwards. The new paragraph at 0 pushes
  // b from index 1 to 2, and the range has to follow.
  TParagraphObj* above = AddText(0, "above");
  h.ItemInserted(*above);
  EXPECT_EQ(h.First(), 2);
  EXPECT_EQ(h.Last(), 2);
  EXPECT_EQ(Doc->At<TDisplayObj>(2), b);

  // At 255 the box lands right after b, at index 3, just past the end of the range. Being
  // selected, it extends the range and raises the count to 2.
  TMathObj* selected = AddBox(300, 255);
  selected->SetSelected(true);
  h.ItemInserted(*selected);
  EXPECT_EQ(h.LastIndex, 3);
  EXPECT_EQ(h.SelCount, 2);

  // b was the current paragraph and the anchor, so both pointers must be dropped along with its
  // place in the range.
  h.ItemRemoved(*b);
  EXPECT_EQ(h.SelCount, 1);
  EXPECT_EQ(h.LastIndex, 2);
  EXPECT_EQ(h.Paragraph, nullptr);
  EXPECT_EQ(h.AnchorObj, nullptr);
  h.ItemRemoved(*above);
  // Reporting the same removal twice must not drive the count below zero.
  h.ItemRemoved(*above);
  EXPECT_GE(h.SelCount, 0);
}

// ---------------------------------------------------------------------------
// Equations of the range

TEST_F(HighlightRangeTest, PrimaryAndSecondaryHighlightOfTheEquations) {
  AddText(0, "text");
  TMathObj* plain = AddBox(300, 102);
  TMathObj* withPart = AddWithSelectedPart(300, 204);
  TBaseHighlightObj& h = Start();
  SetRange(0, 2, 1);
  // The text is no equation and the plain box has nothing selected, so the search passes both and
  // stops at index 2.
  EXPECT_EQ(h.FirstHighlightedEquation(TDisplayState::Selected), withPart);
  EXPECT_TRUE(h.HasMathHighlight(0, TDisplayState::Selected));
  EXPECT_FALSE(h.HasMathHighlight(0, TDisplayState::Marked));
  ASSERT_EQ(h.GetHighlighted(TDisplayState::Selected).size(), 1u);
  EXPECT_TRUE(h.GetHighlighted(TDisplayState::Selected)[0]->IsSelected());

  // Turning the secondary highlight on changes Selected parts to Marked, and turning it off
  // changes them back. The plain box, with nothing selected, gains no mark.
  h.SetSecondary(true);
  EXPECT_FALSE(h.HasMathHighlight(0, TDisplayState::Selected));
  EXPECT_TRUE(h.HasMathHighlight(0, TDisplayState::Marked));
  EXPECT_EQ(h.FirstHighlightedEquation(TDisplayState::Marked), withPart);
  EXPECT_FALSE(plain->HasState(TDisplayState::Marked));
  h.SetSecondary(false);
  EXPECT_TRUE(h.HasMathHighlight(0, TDisplayState::Selected));
  EXPECT_FALSE(h.HasMathHighlight(0, TDisplayState::Marked));

  h.Unhighlight();
  EXPECT_FALSE(h.HasMathHighlight(0, TDisplayState::Selected));
  EXPECT_EQ(h.FirstHighlightedEquation(TDisplayState::Selected), nullptr);
}

// Every highlighted part is one member, equal names too.
TEST_F(HighlightRangeTest, TheHighlightedSetHoldsDisplayFreeCopies) {
  AddWithSelectedPart(300, 0);
  AddBox(300, 102);
  AddWithSelectedPart(300, 204);
  TBaseHighlightObj& h = Start();
  SetRange(0, 2, 2);
  TSetPtr set = h.GetHighlightedSet(TDisplayState::Selected);
  ASSERT_NE(set, nullptr);
  EXPECT_EQ(set->Count(), 2);
  // Without a highlighted part the result is null, not an empty set, so callers have to test the
  // pointer before counting.
  EXPECT_EQ(h.GetHighlightedSet(TDisplayState::Marked), nullptr);
  // Narrowed to the plain box, the range leaves out both equations even though their parts are
  // still selected.
  SetRange(1, 1, 0);
  EXPECT_EQ(h.GetHighlightedSet(TDisplayState::Selected), nullptr);
}

// ---------------------------------------------------------------------------
// Menu and tool-bar queries

TEST_F(HighlightRangeTest, CutCopyAndDeleteNeedAHighlightedItem) {
  TParagraphObj* text = AddText(0, "some text");
  AddText(102, "other");
  TBaseHighlightObj& h = Start();
  SetRange(0, 1, 1);
  EXPECT_FALSE(h.HasSelection());  // one counted, none highlighted
  text->SetSelection(0, 4);
  EXPECT_TRUE(h.HasSelection());
  EXPECT_TRUE(h.HasParagraphSelected());
  EXPECT_FALSE(h.HasEquationSelected());
  // With a count of 2 the answer is yes although the text is deselected: a count above one is
  // enough, whereas a count of 1 needs an item that is really highlighted.
  SetRange(0, 1, 2);
  text->Deselect();
  EXPECT_TRUE(h.HasSelection());
  SetRange(0, -1, 0);
  EXPECT_FALSE(h.HasSelection());
}

TEST_F(HighlightRangeTest, TheModeAndKindQueries) {
  TParagraphObj* text = AddText(0, "text");
  TBaseHighlightObj& h = Start();
  struct Case {
    THighlightMode mode;
    TSelKind kind;
    TParagraphObj* paragraph;
    int16_t count;
    bool isText, between, textOrBlock;
  };
  // The fields are written directly to pair modes with kinds. A caret counts as between objects
  // when it has no paragraph and nothing is selected; a Block mode of kind Equations is not text,
  // so the mode alone does not decide.
  for (const Case& c : {Case{THighlightMode::Caret, TSelKind::Text, text, 1, true, false, true},
                        Case{THighlightMode::Caret, TSelKind::Text, nullptr, 0, true, true, false},
                        Case{THighlightMode::Block, TSelKind::Block, nullptr, 2, true, false, true},
                        Case{THighlightMode::Block, TSelKind::Equations, nullptr, 1, false, false, false},
                        Case{THighlightMode::Equation, TSelKind::Equation, nullptr, 1, false, false, false}}) {
    h.Mode = c.mode;
    h.SelKind = c.kind;
    h.Paragraph = c.paragraph;
    h.SelCount = c.count;
    EXPECT_EQ(h.IsTextSelection(), c.isText) << int(c.mode) << "/" << int(c.kind);
    EXPECT_EQ(h.IsBetweenObjects(), c.between) << int(c.mode) << "/" << int(c.kind);
    EXPECT_EQ(h.HasTextOrBlock(), c.textOrBlock) << int(c.mode) << "/" << int(c.kind);
  }
}

TEST_F(HighlightRangeTest, TheSelectedTextIsTheHighlightedParagraphsConcatenated) {
  TParagraphObj* one = AddText(0, "hello world");
  AddText(102, "skipped");
  TParagraphObj* three = AddText(204, "third line");
  TBaseHighlightObj& h = Start();
  SetRange(0, 2, 2);
  // The end position is exclusive: 6 to 11 takes the five characters of "world". The pieces are
  // joined without a separator, and the paragraph between, not highlighted, adds nothing.
  one->SetSelection(6, 11);
  three->SetSelection(0, 5);
  EXPECT_EQ(h.GetSelectedText(), "worldthird");
}

// A text longer than 200 characters loses the 55 from the 200th on.
TEST_F(HighlightRangeTest, ALongSelectedTextLosesCharacters200To254) {
  std::string text;
  for (int i = 0; i < 150; ++i) text += static_cast<char>('a' + i % 26);
  TParagraphObj* one = AddText(0, text);
  TParagraphObj* two = AddText(400, text);
  TBaseHighlightObj& h = Start();
  SetRange(0, 1, 2);
  one->SetSelection(0, 150);
  two->SetSelection(0, 150);
  const std::string whole = text + text;
  // Of 300 characters, 0 to 199 and 255 to 299 remain, which makes 245.
  EXPECT_EQ(h.GetSelectedText(), whole.substr(0, 200) + whole.substr(255));
  // 150 + 50 is exactly 200 characters, so nothing is cut.
  two->SetSelection(0, 50);
  EXPECT_EQ(h.GetSelectedText(), whole.substr(0, 200));
  // With 201 characters the cut begins at the last one and finds fewer than 55 to remove, so the
  // result is again the first 200.
  two->SetSelection(0, 51);
  EXPECT_EQ(h.GetSelectedText(), whole.substr(0, 200));
}

// Each flag holds when every selected part has it.
TEST_F(HighlightRangeTest, CharacterAttributesAreCombinedOverTheSelection) {
  TParagraphObj* one = AddText(0, "one");
  TParagraphObj* two = AddText(102, "two");
  TBaseHighlightObj& h = Start();
  bool bold = false, italic = false, bullet = false, underline = false;
  // An empty range has no attributes to report, and the return value says so; the flags mean
  // something when it is true.
  SetRange(0, -1, 0);
  EXPECT_FALSE(h.GetCharAttrs(bold, italic, bullet, underline));

  one->SetSelection(0, 3);
  one->SetFontFlag(akBold, true);
  one->SetFontFlag(akItalic, true);
  two->SetSelection(0, 3);
  two->SetFontFlag(akItalic, true);
  SetRange(0, 1, 2);
  ASSERT_TRUE(h.GetCharAttrs(bold, italic, bullet, underline));
  // Bold is set in the first paragraph alone, italic in both, so just italic survives the
  // combination.
  EXPECT_FALSE(bold);
  EXPECT_TRUE(italic);
  EXPECT_FALSE(underline);
  // The second paragraph stays selected but is now outside the range, so it no longer holds bold
  // back.
  SetRange(0, 0, 1);
  ASSERT_TRUE(h.GetCharAttrs(bold, italic, bullet, underline));
  EXPECT_TRUE(bold);
  EXPECT_TRUE(italic);
}

// Caret mode shows the caret's paragraph; a block the value its
// paragraphs share, else the mixed value.
TEST_F(HighlightRangeTest, TheToolBarShowsTheCommonJustification) {
  TParagraphObj* one = AddText(0, "one");
  TParagraphObj* two = AddText(102, "two");
  one->EditFormat().SetAlignment(AlignCentre);
  TBaseHighlightObj& h = Start();
  h.SetSelection(THighlightMode::Caret, one);
  EXPECT_EQ(h.GetParaFormat(), AlignCentre);
  h.SetSelection(THighlightMode::Block, nullptr);
  SetRange(0, 1, 2);
  // With no paragraph highlighted there is no shared value, and the mixed value stands in for it.
  EXPECT_EQ(h.GetParaFormat(), MixedFormat);  // none highlighted
  one->SetSelection(0, 3);
  EXPECT_EQ(h.GetParaFormat(), AlignCentre);
  // The second paragraph was not centred, so highlighting it breaks the agreement until it is
  // centred as well.
  two->SetSelection(0, 3);
  EXPECT_EQ(h.GetParaFormat(), MixedFormat);
  two->EditFormat().SetAlignment(AlignCentre);
  EXPECT_EQ(h.GetParaFormat(), AlignCentre);
}

TEST_F(HighlightRangeTest, TheStyleAndFontTextsAreThoseTheParagraphsShare) {
  TParagraphObj* one = AddText(0, "one");
  TParagraphObj* two = AddText(102, "two");
  TBaseHighlightObj& h = Start();
  h.SetSelection(THighlightMode::Caret, one);
  EXPECT_EQ(h.GetStyle(), Text());
  EXPECT_EQ(h.GetParaText(ptStyleName), "Text");
  EXPECT_EQ(h.GetParaText(ptFontName), one->FontName());
  EXPECT_EQ(h.GetParaText(ptFontSize), one->FontSizeText());

  // Two different styles have nothing in common to show: the style query answers null and the name
  // query an empty text.
  two->SetStyle(&Defaults->Styles->SymbolsStyle());
  one->SetSelection(0, 3);
  two->SetSelection(0, 3);
  SetRange(0, 1, 2);
  EXPECT_EQ(h.GetStyle(), nullptr);
  EXPECT_EQ(h.GetParaText(ptStyleName), "");
  two->SetStyle(Text());
  EXPECT_EQ(h.GetStyle(), Text());
  EXPECT_EQ(h.GetParaText(ptStyleName), "Text");
}

TEST_F(HighlightRangeTest, TheStatusTextIsABlankWithoutAJump) {
  TParagraphObj* text = AddText(0, "text");
  TBaseHighlightObj& h = Start();
  // The text is one blank rather than empty, both without a current object and with a paragraph
  // that has no jump at the caret.
  EXPECT_EQ(h.GetStatusText(), " ");
  h.SetCurrent(text);
  EXPECT_EQ(h.GetStatusText(), " ");
  EXPECT_FALSE(h.HasJumpAtCaret());
}

}  // namespace
}  // namespace tavlin::test
