/*
 * Tests the list of attribute ranges that a paragraph keeps over its text. A range has a start, a
 * length and a kind, and the list operations work on one kind at a time, leaving ranges of other
 * kinds in place. Operations that change what is seen can also collect the affected characters as
 * akRepaint ranges in a second list. The last tests cover which kinds are stored and which records
 * are refused on loading. Expected values are written as start and length, not start and end.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "text/paragraph_fixtures.h"

namespace tavlin::test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// The kind defaults to bold, so the tests name a kind only where it matters.
std::unique_ptr<TAttrObj> Range(int16_t start, int16_t length, uint8_t kind = akBold) {
  return std::make_unique<TAttrObj>(start, length, kind);
}

// The jump owns its target, so cutting a jump in two has to give each part a target of its own.
std::unique_ptr<TAttrJumpObj> JumpTo(int16_t start, int16_t length, const std::string& path) {
  return std::make_unique<TAttrJumpObj>(start, length, std::make_unique<TFileNameObj>("", path));
}

using AttrListTest = TTextTest;

TEST_F(AttrListTest, MergeAddJoinsTouchingRangesOfItsKind) {
  TAttrListObj list;
  list.AddNonEmpty(Range(0, 3));
  list.AddNonEmpty(Range(10, 2));
  list.AddNonEmpty(Range(3, 4, akItalic));
  // A range of length 0 is not added, which is why two ranges are left at the end.
  list.AddNonEmpty(Range(20, 0));
  TAttrListObj repaint;
  // The new range covers [3, 10). It only touches [0, 3) and [10, 12), yet all three join to [0,
  // 12); the italic range is another kind and stays as it was.
  list.MergeAdd(Range(3, 7), &repaint);
  EXPECT_THAT(Ranges(list, akBold), ElementsAre(TLineSpan{0, 12}));
  EXPECT_THAT(Ranges(list, akItalic), ElementsAre(TLineSpan{3, 4}));
  // The new range and every range taken in.
  EXPECT_THAT(Ranges(repaint, akRepaint), ElementsAre(TLineSpan{0, 12}));
  EXPECT_EQ(list.GetCount(), 2);
}

TEST_F(AttrListTest, SubtractCutsOutOfEveryRangeOfItsKind) {
  TAttrListObj list;
  list.AddNonEmpty(Range(0, 10));
  list.AddNonEmpty(Range(12, 3));
  list.AddNonEmpty(Range(14, 6));
  list.AddNonEmpty(JumpTo(0, 20, "/docs/a.equ"));
  // Cuts [4, 16) out of the bold ranges: [0, 10) keeps its first four characters, [12, 15)
  // vanishes, and [14, 20) keeps [16, 20). The jump over the same text is not touched.
  list.Subtract(Range(4, 12), nullptr);
  EXPECT_THAT(Ranges(list, akBold), ElementsAre(TLineSpan{0, 4}, TLineSpan{16, 4}));
  list.Subtract(Range(5, 5, akJump), nullptr);
  ASSERT_THAT(Ranges(list, akJump), ElementsAre(TLineSpan{0, 5}, TLineSpan{10, 10}));
  // The part beyond keeps the target.
  for (TObject* item : list)
    if (auto* jump = dynamic_cast<TAttrJumpObj*>(item)) {
      EXPECT_EQ(jump->Target->Path(), "/docs/a.equ");
    }
}

TEST_F(AttrListTest, XorAddKeepsTheSymmetricDifference) {
  TAttrListObj list;
  list.XorAdd(Range(0, 10, akRepaint));
  // [0, 10) and [5, 15) share [5, 10), which drops out and leaves a range on either side.
  list.XorAdd(Range(5, 10, akRepaint));
  EXPECT_THAT(Ranges(list, akRepaint), ElementsAre(TLineSpan{0, 5}, TLineSpan{10, 5}));
  // The second [5, 15) cancels [10, 15) and brings back [5, 10), which joins [0, 5) into one
  // range.
  list.XorAdd(Range(5, 10, akRepaint));
  EXPECT_THAT(Ranges(list, akRepaint), ElementsAre(TLineSpan{0, 10}));
  list.XorAdd(Range(0, 10, akRepaint));
  EXPECT_THAT(Ranges(list, akRepaint), IsEmpty());
}

TEST_F(AttrListTest, ReplaceKindTakesOnlyWhatItTouches) {
  TAttrListObj list;
  list.AddNonEmpty(Range(0, 2, akSelection));
  list.AddNonEmpty(Range(8, 4, akSelection));
  // The range [5, 8) touches [8, 12) and replaces it. [0, 2) lies apart and stays, where
  // ReplaceAllOfKind below would remove it too.
  list.ReplaceKind(Range(5, 3, akSelection), nullptr);
  EXPECT_THAT(Ranges(list, akSelection), ElementsAre(TLineSpan{0, 2}, TLineSpan{5, 3}));
  TAttrListObj repaint;
  list.ReplaceAllOfKind(Range(1, 2, akSelection), &repaint);
  EXPECT_THAT(Ranges(list, akSelection), ElementsAre(TLineSpan{1, 2}));
  // Old [0, 2) and [5, 8) against new [1, 3): character 1 is selected before and after and needs
  // no repainting, but all the others do.
  EXPECT_THAT(Ranges(repaint, akRepaint), ElementsAre(TLineSpan{0, 1}, TLineSpan{2, 1}, TLineSpan{5, 3}));
}

TEST_F(AttrListTest, SelectingFurtherRepaintsOnlyTheNewCharacters) {
  TAttrListObj list;
  TAttrListObj repaint;
  list.ReplaceAllOfKind(Range(0, 10, akSelection), &repaint);
  list.ReplaceAllOfKind(Range(0, 12, akSelection), &repaint);
  // The selections [0, 10) and [0, 12) differ only in [10, 12).
  EXPECT_THAT(Ranges(repaint, akRepaint), ElementsAre(TLineSpan{10, 2}));
}

TEST_F(AttrListTest, SplitOffAndAppendShifted) {
  TAttrListObj list;
  list.AddNonEmpty(Range(0, 4));
  list.AddNonEmpty(Range(2, 6, akTab));
  list.AddNonEmpty(Range(7, 2, akItalic));
  list.AddNonEmpty(Range(3, 3, akSelection));
  // The tail counts its positions from the cut: the tab range [2, 8) leaves [2, 5) here and
  // becomes [0, 3) there.
  std::unique_ptr<TAttrListObj> tail = list.SplitOff(5);
  EXPECT_THAT(Ranges(list, akBold), ElementsAre(TLineSpan{0, 4}));
  EXPECT_THAT(Ranges(list, akTab), ElementsAre(TLineSpan{2, 3}));
  EXPECT_THAT(Ranges(*tail, akTab), ElementsAre(TLineSpan{0, 3}));
  EXPECT_THAT(Ranges(*tail, akItalic), ElementsAre(TLineSpan{2, 2}));
  EXPECT_THAT(Ranges(*tail, akSelection), ElementsAre(TLineSpan{0, 1}));

  // Shifting by the length of the first part puts the tail back in place, and the two tab pieces
  // join to [2, 8) again.
  list.AppendShifted(*tail, 5);
  EXPECT_THAT(Ranges(list, akTab), ElementsAre(TLineSpan{2, 6}));
  EXPECT_THAT(Ranges(list, akItalic), ElementsAre(TLineSpan{7, 2}));
  // The selection is no stored kind: it does not come along.
  EXPECT_THAT(Ranges(list, akSelection), ElementsAre(TLineSpan{3, 2}));
}

TEST_F(AttrListTest, AdjustAllDropsWhatBecomesEmpty) {
  TAttrListObj list;
  list.AddNonEmpty(Range(2, 2));
  list.AddNonEmpty(Range(6, 2, akItalic));
  // Four characters before position 5 go, that is [1, 5). The bold range [2, 4) lay inside and is
  // dropped; the italic one moves from 6 to 2.
  list.AdjustAll(5, -4);
  EXPECT_THAT(Ranges(list, akBold), IsEmpty());
  EXPECT_THAT(Ranges(list, akItalic), ElementsAre(TLineSpan{2, 2}));
  EXPECT_EQ(list.FindAttr(akItalic, 0), list.Attr(0));
  EXPECT_EQ(list.FindAttr(akItalic, 3), nullptr);
}

TEST_F(AttrListTest, StoresOnlyTheStoredKinds) {
  TAttrListObj list;
  list.AddNonEmpty(Range(0, 1, akSelection));
  list.AddNonEmpty(std::make_unique<TAttrLineObj>(0, 3, TLRect{1, 2, 3, 4}));
  list.AddNonEmpty(Range(1, 2, akUnderline));
  EXPECT_EQ(list.CountStored(), 1);
  // ID 1728, one attribute: ID 1727, start 1, length 2, kind 2.
  EXPECT_EQ(Stored(list), (TBytes{0xC0, 0x06, 1, 0, 0xBF, 0x06, 1, 0, 2, 0, 2}));
  auto copy = list.CopyList();
  // Copying is wider than storing: the line attribute is copied along with the underline, and only
  // the selection stays behind.
  EXPECT_EQ(copy->GetCount(), 2);
  EXPECT_THAT(Ranges(*copy, akSelection), IsEmpty());
}

TEST_F(AttrListTest, LoadingRefusesAttributesOfTheWrongClass) {
  // A plain attribute claiming to be a jump, then one claiming to be a line.
  for (uint8_t kind : {akJump, akLine, uint8_t(9)}) {
    const TBytes bytes{0xC0, 0x06, 1, 0, 0xBF, 0x06, 0, 0, 1, 0, kind};
    EXPECT_THROW(ReadAs<TAttrListObj>(bytes, CurrentVersion), ObjStrError) << int(kind);
  }
  // A jump record whose kind is not 7.
  const TBytes jump{0xC0, 0x06, 1, 0, 0xC1, 0x06, 0, 0, 1, 0, 1, 0, 0};
  EXPECT_THROW(ReadAs<TAttrListObj>(jump, CurrentVersion), ObjStrError);
}

}  // namespace
}  // namespace tavlin::test
