/*
 * Checks how a highlight works out what a sweep covers, without mouse events. The tests add
 * content, call Start() to attach the document and make the highlight, then set its anchor fields
 * or move the caret by hand. After that they call one step of the sweep and read the outcome from
 * its results and the highlight's fields.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "editing/base_highlight.h"
#include "editing/highlight_fixtures.h"

namespace tavlin::test {
namespace {

using HighlightSweepTest = THighlightTest;

// Forwards from the anchor the range reaches one item back, backwards ten
// items further back, both clamped to the document.
TEST_F(HighlightSweepTest, TheCandidateRangeIsWidenedAroundTheItemFound) {
  for (int i = 0; i < 15; ++i) AddText(i * 102, "line " + std::to_string(i));
  TBaseHighlightObj& h = Start();
  struct Case {
    int anchor;
    int32_t y;
    int first, last;
    bool backward;
  };
  // Forwards from 3 the range starts at 3 - 1 = 2, while from 0 it stays at 0. Backwards to item
  // 12 it starts at 12 - 10 = 2, and to item 1 it is clamped to 0; the anchor is then the last
  // item.
  for (const Case& c : {Case{3, 7 * 102 + 10, 2, 7, false}, Case{0, 2 * 102 + 10, 0, 2, false},
                        Case{13, 12 * 102 + 10, 2, 13, true}, Case{5, 1 * 102 + 10, 0, 5, true}}) {
    h.AnchorIndex = static_cast<int16_t>(c.anchor);
    // -7 is no valid index, so a bound that GetItems left unset would fail the comparison.
    int first = -7, last = -7;
    h.GetItems(TLPoint{Left + 5, c.y}, first, last);
    EXPECT_EQ(first, c.first) << c.anchor << " to " << c.y;
    EXPECT_EQ(last, c.last) << c.anchor << " to " << c.y;
    EXPECT_EQ(h.Backward, c.backward) << c.anchor << " to " << c.y;
  }
  EXPECT_TRUE(Diagnostics.Seen().empty());
}

TEST_F(HighlightSweepTest, TheKindOfASweepFollowsWhatItMeets) {
  TParagraphObj* text = AddText(0, "some text here");
  TMathObj* a = AddBox(300, 204);
  TMathObj* b = AddBox(900, 204);
  auto soft = std::make_unique<TSoftPageBrkObj>(Text(), 400, 400);
  Doc->Add(std::move(soft));
  TBaseHighlightObj& h = Start();
  const TLRect ra = a->GetBounds();
  const TLRect rb = b->GetBounds();
  struct Case {
    TCharDispObj* anchorObj;
    TLPoint anchor, point;
    TSelKind kind;
  };
  const TLPoint inText{Left + 40, 10};
  const TLPoint inA{ra.Left + 2, ra.Top + 2};
  for (const Case& c : {
           Case{text, inText, {Left + 90, 12}, TSelKind::Text},          // inside the anchor paragraph
           Case{a, inA, {ra.Left + 3, ra.Top + 3}, TSelKind::Equation},  // inside the anchor equation
           Case{nullptr, {ra.Left - 5, ra.Top - 5}, {ra.Right, ra.Bottom}, TSelKind::Equation},
           Case{nullptr, {ra.Left - 5, ra.Top - 5}, {rb.Right, rb.Bottom}, TSelKind::Equations},
           Case{nullptr, inText, {rb.Right, rb.Bottom}, TSelKind::Block},      // text and equations
           Case{nullptr, {2000, 1500}, {2010, 1510}, TSelKind::NothingSwept},  // empty space
           Case{nullptr, {200, 390}, {250, 410}, TSelKind::NothingSwept},      // a soft break is passed over
       }) {
    // A null anchor object leaves the kind to what lies between the two points, even where the
    // anchor point itself is in text, as in the Block case.
    h.AnchorObj = c.anchorObj;
    h.AnchorPoint = std::make_unique<TPointObj>(c.anchor.X, c.anchor.Y);
    // The whole document is passed as the candidate range, so the result does not depend on how
    // GetItems narrows it.
    EXPECT_EQ(h.ClassifySweep(c.point, 0, Doc->GetCount() - 1), c.kind) << c.point.X << "," << c.point.Y;
  }
}

// Shift+movement from the middle of one paragraph into the next selects
// the text between; back at the anchor it is caret mode again.
TEST_F(HighlightSweepTest, KeyboardExtensionSelectsTheTextBetweenAnchorAndCaret) {
  TParagraphObj* one = AddText(0, "hello world");
  TParagraphObj* two = AddText(102, "second line");
  AddText(204, "third");
  TBaseHighlightObj& h = Start();
  // Offset 6 is the start of "world" in the first paragraph and the end of "second" in the other,
  // hence "worldsecond" below, joined without a separator.
  one->SetCaret(6);
  h.SetSelection(THighlightMode::Caret, one);
  int32_t x = 0, y = 0;
  two->LocationOf(Surface, 6, x, y);
  Caret.MoveTo(x, y + 2);
  h.ExtendToCaret();
  EXPECT_EQ(h.Mode, THighlightMode::Block);
  EXPECT_EQ(h.SelKind, TSelKind::Block);
  EXPECT_EQ(h.SelCount, 2);
  EXPECT_EQ(h.First(), 0);
  EXPECT_EQ(h.Last(), 1);
  EXPECT_EQ(h.Paragraph, two);
  EXPECT_EQ(h.GetSelectedText(), "worldsecond");

  // The caret returns to the anchor's own offset, so the range is empty and the count must fall
  // back to 0.
  one->LocationOf(Surface, 6, x, y);
  Caret.MoveTo(x, y + 2);
  h.ExtendToCaret();
  EXPECT_EQ(h.SelCount, 0);
  EXPECT_EQ(h.Mode, THighlightMode::Caret);
  EXPECT_EQ(h.GetSelectedText(), "");
}

}  // namespace
}  // namespace tavlin::test
