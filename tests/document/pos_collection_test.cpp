/*
 * Checks the order a position-sorted list keeps, the searches that rely on it, and its stored
 * form. The tests fill a list with breaks, whose kind tells equal positions apart, and compare
 * rows of "x,y:kind". The later ones write the list to bytes and read it back, under an older file
 * version too, or feed the reader malformed records.
 */
#include "document/pos_collection.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "document/document_fixtures.h"
#include "persist/stream_ids.h"

namespace tavlin::test {
namespace {

using ::testing::ElementsAre;

class PosCollectionTest : public TDocumentTest {
protected:
  // A hard break at (x, y) of the given kind, so that equal positions can
  // be told apart.
  TBreakObj* Mark(int32_t x, int32_t y, TBreakKind kind = TBreakKind::HardPage) {
    auto brk = std::make_unique<THardPageBrkObj>(Text(), kind, 0, y);
    // X has to be set before Add, which sorts by the position the object has at that moment.
    brk->X = x;
    TBreakObj* raw = brk.get();
    List.Add(std::move(brk));
    return raw;
  }
  std::vector<std::string> Order(const TPosCollection& list) const {
    std::vector<std::string> rows;
    for (TObject* item : list) {
      // The cast is unchecked: a list passed here may hold nothing but breaks.
      auto* brk = static_cast<TBreakObj*>(item);
      rows.push_back(std::to_string(brk->GetX(TAnchor::TopLeft)) + "," + std::to_string(brk->GetY(TAnchor::TopLeft)) +
                     ":" + std::to_string(int(brk->BreakKind)));
    }
    return rows;
  }

  TPosCollection List;
};

TEST_F(PosCollectionTest, ReadingOrderIsTopThenLeftAndANewcomerGoesBeforeItsEquals) {
  Mark(300, 100);
  Mark(0, 200);
  Mark(100, 100);
  Mark(300, 100, TBreakKind::NewPageSection);
  EXPECT_THAT(Order(List), ElementsAre("100,100:1", "300,100:2", "300,100:1", "0,200:1"));
  // The result is the index of the first object at or after the point: 1 is the first of the two
  // equals at (300, 100), 3 skips both, and 4, the count, means past the end.
  EXPECT_EQ(List.PositionOf(300, 100), 1);
  EXPECT_EQ(List.PositionOf(301, 100), 3);
  EXPECT_EQ(List.PositionOf(0, 1000), 4);
}

TEST_F(PosCollectionTest, TheXOrderedVariantTakesObjectsLeftToRight) {
  TDispXCollection row(Defaults.get());
  for (auto [x, y] : {std::pair{300, 100}, std::pair{100, 200}, std::pair{100, 150}}) {
    auto brk = std::make_unique<THardPageBrkObj>(Text(), TBreakKind::HardPage, 0, y);
    brk->X = x;
    row.Add(std::move(brk));
  }
  // x decides first, so (300, 100) comes last although it stands highest; y orders the two at x
  // 100.
  EXPECT_THAT(Order(row), ElementsAre("100,150:1", "100,200:1", "300,100:1"));
}

TEST_F(PosCollectionTest, AnObjectThatMovedIsStillFound) {
  Mark(0, 100);
  TBreakObj* moved = Mark(0, 200);
  // The list is not sorted again, so its heights now run 100, 50. A binary search for 50 would
  // look before index 0 and miss the object.
  moved->Y = 50;
  EXPECT_EQ(List.IndexOf(moved), 1);
}

TEST_F(PosCollectionTest, TheRecordKeepsTheOrderOfEqualPositions) {
  Mark(0, 100);
  Mark(0, 100, TBreakKind::NewPageSection);
  Mark(0, 0);
  const std::vector<std::string> stored = Order(List);
  auto loaded = Reader(Written([&](TObjectStream& s) { s.Put(&List); }))->GetRequired<TPosCollection>();
  // Adding the loaded objects one by one would put each newcomer before its equal and so reverse
  // the pair at (0, 100).
  EXPECT_EQ(Order(*loaded), stored);
  EXPECT_EQ(loaded->Duplicates, TSortedCollection::Allow);
}

struct TScaleCase {
  int16_t Version;
  int32_t Y;
};

class PosScaleTest : public PosCollectionTest, public ::testing::WithParamInterface<TScaleCase> {};

TEST_P(PosScaleTest, FilesBefore1055MeasureIn192ndsOfAnInch) {
  // Version 1054 scales by 254 / 192, so 192 becomes 254 and 96 becomes 127; from 1055 on the
  // numbers stay. The bytes are the same in both cases, only the version given to the reader
  // differs.
  Mark(96, 192);
  auto loaded =
      Reader(Written([&](TObjectStream& s) { s.Put(&List); }), GetParam().Version)->GetRequired<TPosCollection>();
  EXPECT_EQ(loaded->Object(0)->Y, GetParam().Y);
  EXPECT_EQ(loaded->Object(0)->X, GetParam().Y / 2);
}

INSTANTIATE_TEST_SUITE_P(Rows, PosScaleTest, ::testing::Values(TScaleCase{1054, 254}, TScaleCase{1055, 192}));

TEST_F(PosCollectionTest, NilAndForeignItemsAreFileErrors) {
  TMarginCtrlObj margins;
  // The casts give both items one type, which a braced list in a range-for needs.
  for (const TStreamObject* item :
       {static_cast<const TStreamObject*>(nullptr), static_cast<const TStreamObject*>(&margins)}) {
    // The record is written by hand, with a count of 1, to put an item into it that the list
    // itself would not hold.
    TBytes bytes = Written([&](TObjectStream& s) {
      s.WriteWord(StreamID::PosCollection);
      s.WriteInt16(1);
      s.Put(item);
      s.WriteByte(1);
    });
    EXPECT_THROW(Reader(bytes)->Get(), ObjStrError);
  }
  TBytes negative = Written([&](TObjectStream& s) {
    s.WriteWord(StreamID::PosCollection);
    s.WriteInt16(-1);
  });
  EXPECT_THROW(Reader(negative)->Get(), ObjStrError);
}

}  // namespace
}  // namespace tavlin::test
