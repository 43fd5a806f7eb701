/*
 * Checks that a document's collection of display objects stays sorted by top and then by x, and
 * that Bottom stays at the lowest edge, through insertion, deletion, shifts, repair and loading.
 * The tests mostly fill Doc, run one operation and compare the strings of Layout(), which show an
 * object's kind, a paragraph's text and its x and top. The expected numbers rest on text lines of
 * 51 units (TextLine) and a left margin of 127. Tests that look at undo records call AttachStacks
 * first, and the parameterized fixtures add only rows and block helpers to the common one.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "document/document_fixtures.h"
#include "harness/death_tests.h"
#include "math/math_obj.h"
#include "persist/stream_ids.h"
#include "text/old_controls.h"

namespace tavlin::test {
namespace {

using ::testing::ElementsAre;

class DisplayCollectionTest : public TDocumentTest {};

// ---------------------------------------------------------------------------
// Insertion, deletion and shifting

TEST_F(DisplayCollectionTest, AnInsertionWithAShiftMovesWhatFollowsDown) {
  AddText(0, "a");
  AddText(102, "b");
  auto brk = std::make_unique<THardPageBrkObj>(Text(), TBreakKind::HardPage, 0, 51);
  brk->Layout(Surface);
  // The second argument is the distance by which what lies at or below the new object moves: "b"
  // goes from 102 to 153, so its lower edge, and with it Bottom, is 153 + 51 = 204.
  Doc->InsertNew(std::move(brk), 51, uaNone, TInsertMode::Plain);
  EXPECT_THAT(Layout(), ElementsAre("P:a@127,0", "B@0,51", "P:b@127,153"));
  EXPECT_EQ(Doc->Bottom, 204);
}

struct TSnapCase {
  const char* Name;
  // When true, the text snaps up to the grid line it already stands on or under instead of down to
  // the next one.
  bool Keep;
  // The distance to move before snapping. Result is the whole way moved, this amount and the snap
  // together.
  int32_t Amount;
  int32_t Top;
  int32_t Result;
};

class ShiftBelowTest : public DisplayCollectionTest, public ::testing::WithParamInterface<TSnapCase> {};

// "a" ends at 51, so the grid lines below it are 102, 153, 204 ...
TEST_P(ShiftBelowTest, TheNextTextSnapsToTheGrid) {
  AddText(0, "a");
  TParagraphObj* b = AddText(130, "b");
  // The returned distance has to include the snap, since a caller that added only Amount would
  // lose track of where "b" went.
  EXPECT_EQ(Doc->ShiftBelow(0, 60, uaNone, GetParam().Keep, GetParam().Amount), GetParam().Result);
  EXPECT_EQ(b->GetY(TAnchor::TopLeft), GetParam().Top);
  EXPECT_EQ(Doc->Bottom, GetParam().Top + TextLine);
}

// "b" starts at 130. Without a shift it snaps down to 153 (23) or, when kept, up to 102 (-28).
// Shifted by 40 it stands at 170 and snaps down to 204, which makes 40 + 34 = 74.
INSTANTIATE_TEST_SUITE_P(Rows, ShiftBelowTest,
                         ::testing::Values(TSnapCase{"DownToTheNextLine", false, 0, 153, 23},
                                           TSnapCase{"UpToItsLineWhenKept", true, 0, 102, -28},
                                           TSnapCase{"AfterAShift", false, 40, 204, 74}),
                         [](const auto& row) { return std::string(row.param.Name); });

TEST_F(DisplayCollectionTest, AShiftUpStopsAtZeroAndKeepsTheOrder) {
  AddText(20, "a");
  AddText(60, "b");
  auto right = std::make_unique<THardPageBrkObj>(Text(), TBreakKind::HardPage, 0, 90);
  // The constructor takes only the top here, so x is set by hand, and before the insertion because
  // the collection orders by it.
  right->X = 300;
  Doc->InsertNew(std::move(right), 0, uaNone, TInsertMode::Plain);
  auto left = std::make_unique<THardPageBrkObj>(Text(), TBreakKind::HardPage, 0, 100);
  left->X = 100;
  Doc->InsertNew(std::move(left), 0, uaNone, TInsertMode::Plain);
  // The tops 20, 60, 90 and 100 less 100 would be -80, -40, -10 and 0, so all four end at 0. The
  // order then rests on x alone: 100, 127, 127, 300, with "a" still before "b" at their shared
  // position.
  Doc->ShiftAt(0, 0, uaNone, -100);
  // What comes to stand at the same top is ordered by x again.
  EXPECT_THAT(Layout(), ElementsAre("B@100,0", "P:a@127,0", "P:b@127,0", "B@300,0"));
  EXPECT_EQ(Doc->Bottom, TextLine);
}

// Bottom after a shift of the lower of two objects (at 500, 700 high) with
// a tall object above it (at 0): found from what moved, unless what moved
// up held it.
struct TBottomCase {
  const char* Name;
  // Height of the upper block, and so also its lower edge, as its top is at 0.
  int16_t TallHeight;
  int32_t Amount;
  int32_t Bottom;
};

// Uses bare display objects of a set height, so that lower edges can be chosen freely and do not
// depend on text layout.
class BlockTest : public DisplayCollectionTest {
protected:
  void AddBlock(int32_t y, int16_t height) {
    auto block = std::make_unique<TDisplayObj>();
    block->SetPos(0, y, TAnchor::TopLeft);
    block->Width = 100;
    block->Height = height;
    Doc->InsertNew(std::move(block), 0, uaNone, TInsertMode::Plain);
  }
};

class ShiftBottomTest : public BlockTest, public ::testing::WithParamInterface<TBottomCase> {};

TEST_P(ShiftBottomTest, BottomIsTheLowestEdgeAfterTheShift) {
  AddBlock(0, GetParam().TallHeight);
  AddBlock(500, 700);
  // Starts at 500, so the tall block at 0 stays and only the lower one moves.
  Doc->ShiftAt(0, 500, uaNone, GetParam().Amount);
  EXPECT_EQ(Doc->Bottom, GetParam().Bottom);
  // The shift may find Bottom from what moved alone; a full recount has to give the same value.
  Doc->RecomputeBottom();
  EXPECT_EQ(Doc->Bottom, GetParam().Bottom);
}

// The lower block ends at 500 + Amount + 700. Moved by -400 it ends at 800, under the 1000 of the
// tall one; by -100 at 1100, which wins; by 300 at 1500, which beats 1000 but not 3000.
INSTANTIATE_TEST_SUITE_P(Rows, ShiftBottomTest,
                         ::testing::Values(TBottomCase{"UpUnderATallerObject", 1000, -400, 1000},
                                           TBottomCase{"UpStayingTheLowest", 1000, -100, 1100},
                                           TBottomCase{"UpWhileATallerObjectHoldsIt", 3000, -400, 3000},
                                           TBottomCase{"DownBelowEverything", 1000, 300, 1500},
                                           TBottomCase{"DownStillAboveATallerObject", 3000, 300, 3000}),
                         [](const auto& row) { return std::string(row.param.Name); });

// The lowest object moves up past the top of the one that now holds the
// bottom, which comes to stand after it.
TEST_F(BlockTest, AShiftUpPastTheNewLowestKeepsItsBottom) {
  AddBlock(100, 1000);
  AddBlock(150, 1000);
  // The blocks span 100 to 1100 and 150 to 1150. The second moves to 50 and ends at 1050, so the
  // first, now at index 1, holds Bottom at 1100. Looking only at the last object's old neighbours
  // above would miss it.
  Doc->ShiftAt(0, 150, uaNone, -100);
  EXPECT_EQ(Doc->Object(0)->GetY(TAnchor::TopLeft), 50);
  EXPECT_EQ(Doc->Bottom, 1100);
}

// Bottom when the lowest object leaves and the next lowest edge belongs to
// a tall object far above, past lower objects between: tops (and heights)
// of blocks, the one to delete, and the Bottom after.
struct TFarBottomCase {
  const char* Name;
  std::vector<std::pair<int32_t, int16_t>> Blocks;
  // An index in the collection's order. It matches the place in Blocks because the rows list their
  // blocks by rising top.
  int Deleted;
  int32_t Bottom;
};

class FarBottomTest : public BlockTest, public ::testing::WithParamInterface<TFarBottomCase> {
protected:
  const TFarBottomCase& Row() const { return GetParam(); }
};

TEST_P(FarBottomTest, BottomIsFoundPastLowerTops) {
  for (const auto& [top, height] : Row().Blocks) AddBlock(top, height);
  // Removes the block with the lowest edge, so Bottom can't be kept and has to be searched for
  // again.
  Doc->FreeItem(Doc->Object(Row().Deleted));
  EXPECT_EQ(Doc->Bottom, Row().Bottom);
  // An upward shift of all, which the tall object holds back at 0.
  Doc->ShiftAt(0, 0, uaNone, -10);
  Doc->RecomputeBottom();
  const int32_t recomputed = Doc->Bottom;
  int32_t lowest = 0;
  // Measures every object's lower edge without any shortcut, as the yardstick for the recomputed
  // Bottom.
  for (int i = 0; i < Doc->GetCount(); ++i) lowest = std::max(lowest, Doc->Object(i)->GetY(TAnchor::BottomLeft));
  EXPECT_EQ(recomputed, lowest);
}

// After the deletion the tall block wins with 0 + 32767 over 30010, or with 9000 + 30000 = 39000
// over 38010, although lower tops follow it. In the last row the upper block ends at 100, and the
// nearest one left gives 30000 + 10. INT16_MAX is the largest height the field can hold, so a
// search may not stop before that distance.
INSTANTIATE_TEST_SUITE_P(
    Rows, FarBottomTest,
    ::testing::Values(
        TFarBottomCase{"TheTallestExtentFromTheTop", {{0, INT16_MAX}, {20000, 10}, {30000, 10}, {40000, 10}}, 3, INT16_MAX},
        TFarBottomCase{"ATallObjectLowDown", {{100, 5}, {9000, 30000}, {30000, 10}, {38000, 10}, {40000, 10}}, 4, 39000},
        TFarBottomCase{"TheLowerObjectsReachFurther", {{0, 100}, {20000, 10}, {30000, 10}, {40000, 10}}, 3, 30010}),
    [](const auto& row) { return std::string(row.param.Name); });

// Moved up together, what moved keeps its order; the first of them may
// come to stand at the top of the one above it, and then goes before it
// when it stands further left.
TEST_F(DisplayCollectionTest, AShiftUpTogetherPutsTheFirstBackInOrder) {
  auto brk = [&](int32_t x, int32_t y) {
    auto made = std::make_unique<THardPageBrkObj>(Text(), TBreakKind::HardPage, 0, y);
    made->X = x;
    Doc->InsertNew(std::move(made), 0, uaNone, TInsertMode::Plain);
  };
  brk(300, 100);
  brk(100, 150);
  brk(200, 150);
  brk(0, 300);
  // The breaks at 150 come to 100, level with the one at x 300, and both go before it as 100 and
  // 200 are further left. The last break moves along from 300 to 250.
  Doc->ShiftAt(0, 150, uaNone, -50);
  EXPECT_THAT(Layout(), ElementsAre("B@100,100", "B@200,100", "B@300,100", "B@0,250"));
  // Only the break at 250 moves, to 200. It stands furthest left, but its top is still below 100,
  // so x plays no part and it stays last.
  Doc->ShiftAt(0, 250, uaNone, -50);
  EXPECT_THAT(Layout(), ElementsAre("B@100,100", "B@200,100", "B@300,100", "B@0,200"));
}

// An object moved behind the collection's back stands out of order: the
// next shift finds it.
TEST_F(DisplayCollectionTest, DeathOfAnObjectMovedOutOfOrder) {
  AddText(0, "a");
  AddText(102, "b");
  TDisplayObj& first = *Doc->Object(0);
  // SetPos changes the object without telling the collection: "a" is now at 500 but still at index
  // 0, ahead of "b" at 102.
  first.SetPos(first.X, first.Y + 500, first.Anchor);
  EXPECT_INVARIANT_BROKEN(Doc->ShiftFrom(5000, 51, uaNone), "the objects are in the order of TPosCollection");
}

TEST_F(DisplayCollectionTest, AShiftIsOneRecord) {
  AttachStacks();
  AddText(0, "a");
  AddText(102, "b");
  AddText(204, "c");
  // "a" at 0 lies above 100 and stays, while "b" and "c" move. The 12 is the action code that the
  // record must carry.
  Doc->ShiftAt(0, 100, 12, 51);
  // The insertions left no records, so the shift's is the only one, with one entry for each of the
  // two moved objects.
  ASSERT_EQ(Doc->UndoStack->GetCount(), 1);
  const auto* shift = dynamic_cast<const TShiftUndo*>(Doc->UndoStack->Top());
  ASSERT_NE(shift, nullptr);
  ASSERT_EQ(shift->Shifts.size(), 2u);
  EXPECT_EQ(shift->Shifts[0].Distance, 51);
  EXPECT_EQ(shift->Action, 12);
}

TEST_F(DisplayCollectionTest, SnappingFollowsTheDirectionOfTheShiftSoFar) {
  AddText(0, "a");
  TParagraphObj* b = AddText(70, "b");
  std::vector<TShiftObjUndo> records;
  // The second argument is the shift so far, which the result includes. Zero snaps down, from 70
  // to 102, and a negative value snaps up.
  EXPECT_EQ(Doc->SnapToGrid(*b, 0, &records), 32);
  EXPECT_EQ(b->GetY(TAnchor::TopLeft), 102);
  // "b" is already on a grid line, so the shift so far comes back unchanged and no record is
  // added.
  EXPECT_EQ(Doc->SnapToGrid(*b, -1, &records), -1);
  b->SetPos(Left, 70, TAnchor::TopLeft);
  // From 70 up to 51 is -19, and with the -1 so far the result is -20. The record holds only the
  // -19 that this call moved, as undoing the whole -20 here would go too far.
  EXPECT_EQ(Doc->SnapToGrid(*b, -1, &records), -20);
  EXPECT_EQ(b->GetY(TAnchor::TopLeft), 51);
  ASSERT_EQ(records.size(), 2u);
  EXPECT_EQ(records[1].Distance, -19);
}

// "a" grows by a line: what follows moves down by it, as one record.
TEST_F(DisplayCollectionTest, RelayoutFromMovesWhatFollowsAGrowth) {
  AttachStacks();
  TParagraphObj* a = AddText(0, "a");
  AddText(51, "b");
  AddText(102, "c");
  std::string twoLines;
  // 66 characters are more than one line holds, so the paragraph wraps onto a second one.
  for (int i = 0; i < 6; ++i) twoLines += "mmmmmmmmmm ";
  a->SetText(twoLines);
  // Returns how far what follows moved: "a" is 102 high instead of 51, so "b" and "c" go down by
  // 51.
  EXPECT_EQ(Doc->RelayoutFrom(Surface, 0, 12, 0), TextLine);
  EXPECT_EQ(a->Height, 2 * TextLine);
  EXPECT_THAT(Layout(), ElementsAre("P:" + twoLines + "@127,0", "P:b@127,102", "P:c@127,153"));
  EXPECT_EQ(Doc->Bottom, 204);
  ASSERT_EQ(Doc->UndoStack->GetCount(), 1);
  EXPECT_EQ(static_cast<const TShiftUndo*>(Doc->UndoStack->Top())->Shifts.size(), 2u);
}

TEST_F(DisplayCollectionTest, ADeletionWithAnUpwardShiftClosesTheGap) {
  AddText(0, "a");
  TParagraphObj* b = AddText(51, "b");
  AddText(153, "c");
  // The object is handed back to the caller, not destroyed, so b stays valid while out holds it.
  // The negative distance brings "c" from 153 to 102.
  std::unique_ptr<TDisplayObj> out = Doc->DeleteObject(b, -TextLine, uaNone, TInsertMode::Restored);
  EXPECT_EQ(out.get(), b);
  EXPECT_THAT(Layout(), ElementsAre("P:a@127,0", "P:c@127,102"));
}

TEST_F(DisplayCollectionTest, DeletingTheLastObjectRecomputesBottom) {
  AddText(0, "a");
  TParagraphObj* b = AddText(300, "b");
  EXPECT_EQ(Doc->Bottom, 351);
  (void)Doc->DeleteObject(b, 0, uaNone, TInsertMode::Restored);
  EXPECT_EQ(Doc->Bottom, TextLine);
  AddText(300, "c");
  // FreeItem is another way out of the collection than DeleteObject, and Bottom has to follow
  // there too.
  Doc->FreeItem(Doc->Object(1));
  EXPECT_EQ(Doc->Bottom, TextLine) << "the collection's own removal as well";
}

TEST_F(DisplayCollectionTest, DeletingAnObjectOfAnotherCollectionChangesNothing) {
  AddText(0, "a");
  THardPageBrkObj stranger(Text(), TBreakKind::HardPage, 0, 0);
  bool told = false;
  // Stays false only if the membership check comes before the notice, so the window never hears of
  // a removal that fails.
  Doc->OnRemove = [&](TDisplayObj&) { told = true; };
  try {
    (void)Doc->DeleteObject(&stranger, 0, uaNone, TInsertMode::Restored);
    FAIL();
  } catch (const Exception& e) {
    EXPECT_STREQ(e.what(), "TDisplayCollection.DeleteObject - object not in document");
  }
  EXPECT_FALSE(told);
  EXPECT_EQ(Doc->GetCount(), 1);
}

TEST_F(DisplayCollectionTest, InsertionAndDeletionTellTheWindow) {
  std::vector<std::string> told;
  Doc->OnInsert = [&](TDisplayObj&) { told.push_back("in"); };
  Doc->OnRemove = [&](TDisplayObj&) { told.push_back("out"); };
  TParagraphObj* a = AddText(0, "a");
  (void)Doc->DeleteObject(a, 0, uaNone, TInsertMode::Plain);
  EXPECT_THAT(told, ElementsAre("in", "out"));
}

// ---------------------------------------------------------------------------
// Sections

TEST_F(DisplayCollectionTest, ASectionGovernsItsObjectsAndGivesThemBackWhenDeleted) {
  AddText(0, "a");
  AddText(102, "b");
  AddText(204, "c");
  TPageSetupObj* first = AddSection(80, TBreakKind::ContinuousSection, 300, 300);
  TPageSetupObj* second = AddSection(150, TBreakKind::ContinuousSection, 500, 127);
  // Each paragraph takes the left margin of the last section above it: "b" at 102 follows the one
  // at 80, "c" at 204 the one at 150.
  EXPECT_THAT(Layout(), ElementsAre("P:a@127,0", "S@0,80", "P:b@300,102", "S@0,150", "P:c@500,204"));
  EXPECT_EQ(first->Parent, Defaults->PageSetup.get());
  EXPECT_EQ(Doc->LeftMarginAt(0, 120), 300);
  EXPECT_EQ(Doc->ColumnRightAt(0, 120), 2159 - 300);

  (void)Doc->DeleteObject(second, 0, uaNone, TInsertMode::Restored);
  // Without the second section "c" falls to the first one and moves from 500 to its margin of 300.
  EXPECT_THAT(Layout(), ElementsAre("P:a@127,0", "S@0,80", "P:b@300,102", "P:c@300,204"));
  (void)Doc->DeleteObject(first, 0, uaNone, TInsertMode::Restored);
  EXPECT_THAT(Layout(), ElementsAre("P:a@127,0", "P:b@127,102", "P:c@127,204"));
  EXPECT_EQ(&Doc->PageSetupAt(0, 120), Defaults->PageSetup.get());
}

TEST_F(DisplayCollectionTest, SectionQueries) {
  AddText(0, "a");
  TPageSetupObj* wide = AddSection(100, TBreakKind::NewPageSection, 127, 127);
  // With true as the last argument the section's page is 2794 wide, against 2159 by default, and
  // so sets the maximum.
  wide->SetControl(std::make_unique<TMarginCtrlObj>(127, 127, 127, 127, true));
  AddText(200, "b");
  EXPECT_EQ(Doc->MaxPageWidth(), 2794);
  // LastBefore leaves out an object exactly at the given position, hence the step from 100 to 101,
  // and falls back to the default page setup. PageSetupAt counts a section at the position itself.
  EXPECT_EQ(Doc->LastBefore(typeid(TPageSetupObj), 0, 100), Defaults->PageSetup.get());
  EXPECT_EQ(Doc->LastBefore(typeid(TPageSetupObj), 0, 101), wide);
  EXPECT_EQ(&Doc->PageSetupAt(0, 100), wide);
  // The default page setup is no item of the collection, yet it serves as the start of the chain
  // of sections.
  EXPECT_EQ(Doc->NextOfClass(typeid(TPageSetupObj), Defaults->PageSetup.get()), wide);
  EXPECT_EQ(Doc->PrevOfClass(typeid(TParagraphObj), wide), Doc->Object(0));
  EXPECT_EQ(Doc->LastBefore(typeid(TParagraphObj), 0, 200), Doc->Object(0));
  const TTabInfo tabs = Doc->TabInfoAt(0, 300);
  EXPECT_EQ(tabs.TabSpacing, 127);
  EXPECT_EQ(tabs.LeftMargin, 127);
}

// ---------------------------------------------------------------------------
// Repairs

TEST_F(DisplayCollectionTest, ValidateRepairsWhatItFindsAndKeepsTheOrder) {
  // Insert takes an index and does no sorting, which lets the test build a collection that
  // InsertNew would have put in order.
  auto put = [&](std::unique_ptr<TDisplayObj> obj) { Doc->Insert(Doc->GetCount(), std::move(obj)); };
  put(std::make_unique<TParagraphObj>(Left, Text(), "b", 100));
  put(std::make_unique<TParagraphObj>(Left, Text(), "a", 50));
  auto bare = std::make_unique<TDisplayObj>();
  bare->Y = 150;
  put(std::move(bare));
  put(std::make_unique<TParagraphObj>(Left, Text(), "", 200));
  auto left = std::make_unique<THardPageBrkObj>(Text(), TBreakKind::HardPage, 0, 300);
  left->X = -5;
  put(std::move(left));
  auto up = std::make_unique<THardPageBrkObj>(Text(), TBreakKind::HardPage, 0, -20);
  up->X = 10;
  put(std::move(up));
  // Two breaks at one position keep their order through the repair.
  put(std::make_unique<THardPageBrkObj>(Text(), TBreakKind::HardPage, 0, 400));
  put(std::make_unique<THardPageBrkObj>(Text(), TBreakKind::NewPageSection, 0, 400));

  Doc->Validate();
  // The order is reported twice, for 50 after 100 and for -20 after 300. The other messages come
  // by sorted top, at -20, 150, 200 and 300, which shows that sorting precedes the checks of the
  // objects.
  EXPECT_THAT(
      Diagnostics.Seen(),
      ElementsAre("TDisplayCollection.Validate - Bad object order", "TDisplayCollection.Validate - Bad object order",
                  "TDisplayCollection.Validate - Object.Y<0", "TDisplayCollection.Validate - TDisplayObj found",
                  "TDisplayCollection.Validate - No text", "TDisplayCollection.Validate - Object.X<0"));
  // Negative coordinates become 0, while the bare object and the empty paragraph are removed, so
  // six of the eight remain.
  EXPECT_THAT(Layout(), ElementsAre("B@10,0", "P:a@127,50", "P:b@127,100", "B@0,300", "B@0,400", "B@0,400"));
  // Both breaks read "B@0,400" in the layout, so only their kinds can show that they did not
  // change places.
  EXPECT_EQ(static_cast<TBreakObj*>(Doc->Object(4))->BreakKind, TBreakKind::HardPage);
  EXPECT_EQ(static_cast<TBreakObj*>(Doc->Object(5))->BreakKind, TBreakKind::NewPageSection);
}

// ---------------------------------------------------------------------------
// The record

TEST_F(DisplayCollectionTest, TheRecordRoundTripsWithTheOrderOfEqualPositions) {
  AddText(0, "a");
  AddHardBreak(100);
  AddSection(100, TBreakKind::ContinuousSection, 300, 127);  // before the break at its position
  AddText(200, "b");
  const std::vector<std::string> stored = Layout();
  ASSERT_THAT(stored, ElementsAre("P:a@127,0", "S@0,100", "B@0,100", "P:b@300,200"));

  auto loaded = Reader(Written([&](TObjectStream& s) { s.Put(Doc.get()); }))->GetRequired<TDisplayCollection>();
  // The defaults are not part of the record; whoever loads a collection has to supply them.
  EXPECT_EQ(loaded->Defaults, nullptr);
  // Layout() reads Doc, so the loaded collection has to take its place to be compared.
  Doc.swap(loaded);
  EXPECT_EQ(Layout(), stored);
  EXPECT_EQ(Doc->Bottom, 251);
}

TEST_F(DisplayCollectionTest, LoadingNeedsTheStyleSheetReadBeforeIt) {
  TBytes bytes = Written([&](TObjectStream& s) { s.Put(Doc.get()); });
  try {
    // The qualified name picks the namespace's reader over the fixture's, so no style sheet has
    // been read when the collection asks for one.
    test::Reader(bytes)->Get();
    FAIL();
  } catch (const Exception& e) {
    EXPECT_STREQ(e.what(), "TDisplayCollection: Undefined LoadStyles");
  }
}

TEST_F(DisplayCollectionTest, ItemsOtherThanDisplayObjectsAreFileErrors) {
  // Both a nil item and an object that streams well but is no display object have to be refused.
  for (bool nil : {true, false}) {
    TBytes bytes = Written([&](TObjectStream& s) {
      s.WriteWord(StreamID::DisplayCollection);
      s.WriteInt16(1);
      TMarginCtrlObj margins;
      s.Put(nil ? nullptr : &margins);
      s.WriteByte(1);
    });
    EXPECT_THROW(Reader(bytes)->Get(), ObjStrError) << nil;
  }
}

// Files before 1050 carry the document's page setup after the collection.
TEST_F(DisplayCollectionTest, AnOldFileGetsDefaultsAroundItsPageSetup) {
  // Writes an empty collection followed by the given object and reads it as version 1049, the last
  // one before the change.
  auto old = [&](const TStreamObject* trailing) {
    return Reader(Written([&](TObjectStream& s) {
                    s.WriteWord(StreamID::DisplayCollection);
                    s.WriteInt16(0);
                    s.WriteByte(1);
                    s.Put(trailing);
                  }),
                  1049);
  };
  TFormatCtrlObj format;
  format.Controls->Add(std::make_unique<TTabCtrlObj>(true, 96));
  auto loaded = old(&format)->GetRequired<TDisplayCollection>();
  ASSERT_NE(loaded->OwnDefaults, nullptr);
  // The loaded collection owns these defaults, and Defaults merely points to them, unlike in the
  // fixture, where they are held outside.
  EXPECT_EQ(loaded->Defaults, loaded->OwnDefaults.get());
  TPageSetupObj& setup = *loaded->Defaults->PageSetup;
  EXPECT_EQ(setup.BreakKind, TBreakKind::ContinuousSection);
  EXPECT_EQ(setup.FindControl<TTabCtrlObj>()->TabSpacing, 127);
  EXPECT_NE(setup.FindControl<TMarginCtrlObj>(), nullptr);  // completed from the defaults

  // With nil in the place of the page setup, all of its five controls come from the defaults.
  EXPECT_EQ(old(nullptr)->GetRequired<TDisplayCollection>()->Defaults->PageSetup->Controls().GetCount(), 5);
  // A display object, but no format control, so it can't stand where the page setup belongs.
  THardPageBrkObj stray(Text(), TBreakKind::HardPage, 0, 0);
  EXPECT_THROW(old(&stray)->Get(), ObjStrError);
}

// ---------------------------------------------------------------------------
// Content

TEST_F(DisplayCollectionTest, ANewEquationIsASelectedPlaceholder) {
  AttachStacks();
  TMathObj* equation = Doc->NewEquation(300, 400);
  EXPECT_TRUE(equation->HasName("DefBox"));
  EXPECT_TRUE(equation->IsSelected());
  EXPECT_EQ(equation->GetY(TAnchor::TopLeft), 400);
  // The placeholder bears the name of the default box but is an object of its own, so editing it
  // leaves the defaults alone.
  EXPECT_NE(equation, Defaults->DefBox.get());
  ASSERT_EQ(Doc->UndoStack->GetCount(), 1);
  EXPECT_NE(dynamic_cast<const TInsertUndo*>(Doc->UndoStack->Top()), nullptr);
}

TEST_F(DisplayCollectionTest, StylesInUseAreCountedAndReplaced) {
  AddText(0, "a");
  AddText(51, "b");
  TStyleObj* other = &Defaults->Styles->SymbolsStyle();
  EXPECT_EQ(Doc->CountUsingStyle(Text()), 2);
  Doc->ReplaceStyle(Text(), other);
  EXPECT_EQ(Doc->CountUsingStyle(Text()), 0);
  EXPECT_EQ(Doc->CountUsingStyle(other), 2);
}

TEST_F(DisplayCollectionTest, WithoutDefaultsTheQueriesRaise) {
  TDisplayCollection bare;
  try {
    bare.DefaultLineHeight();
    FAIL();
  } catch (const Exception& e) {
    EXPECT_STREQ(e.what(), "TDisplayCollection: Invalid defaults");
  }
  // The callback is asked when Defaults is not set, so a collection without its own can still
  // answer.
  bare.OnGetDefaults = [&] { return Defaults.get(); };
  EXPECT_EQ(bare.DefaultLineHeight(), TextLine);
}

}  // namespace
}  // namespace tavlin::test
