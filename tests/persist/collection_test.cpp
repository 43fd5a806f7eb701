/*
 * Checks how the pointer collections grow, own, find, order and store their items. The fixture
 * registers the test classes with the stream list and resets a live-object counter before a test
 * runs, so ownership shows as a change in the count of TCounted objects. Ordering is tested
 * through TTestSorted, which compares test items by key, while finding and freeing are expected to
 * go by address. Streaming is checked by writing a collection to bytes, comparing these with a
 * literal record and reading them back.
 */
#include "persist/collection.h"

#include <gtest/gtest.h>

#include "persist/file_name.h"
#include "stream_fixtures.h"

namespace tavlin::testing {
namespace {

// Counts how many of its kind are alive, to see what a collection frees.
class TCounted : public TObject {
public:
  TCounted() { ++Alive; }
  ~TCounted() override { --Alive; }
  // One count for the whole process: objects left alive by one test would skew the next, so SetUp
  // puts it back to zero.
  static inline int Alive = 0;
};

// Sorted by the test item's key; registered so that it can be loaded.
class TTestSorted : public TSortedCollection {
public:
  static constexpr uint16_t ID = 1001;
  int Compare(TKey a, TKey b) const override {
    // The casts are unchecked and the pointers are dereferenced at once, so a TTestSorted may hold
    // nothing but TTestItem objects and no nil.
    int16_t x = static_cast<const TTestItem*>(a)->Key, y = static_cast<const TTestItem*>(b)->Key;
    return x < y ? -1 : x > y ? 1 : 0;
  }
};

class CollectionTest : public ::testing::Test {
protected:
  void SetUp() override {
    RegisterTestClasses();
    // The ID leads the stored record: 1001 is 0x03E9, written E9 03, and the reader finds the
    // class to create by it.
    StreamList().Register<TTestSorted>(TTestSorted::ID, "TTestSorted");
    TCounted::Alive = 0;
  }
};

TEST_F(CollectionTest, GrowsInSmallStepsThenBy16) {
  TCollection c;
  EXPECT_EQ(c.GetCapacity(), 0);
  std::vector<int> seen;
  for (int i = 0; i < 64; ++i) {
    c.Add(std::make_unique<TCounted>());
    // A capacity is noted when it differs from the last one, so 64 adds leave one entry per
    // growth. The 33rd add finds 32 slots full and goes to 48, the 49th goes to 64.
    if (seen.empty() || seen.back() != c.GetCapacity()) seen.push_back(c.GetCapacity());
  }
  EXPECT_EQ(seen, (std::vector<int>{4, 8, 16, 32, 48, 64}));
}

// The item handed to a full collection is freed with the error, not lost
// (the leak sanitizer reports it otherwise).
TEST_F(CollectionTest, TheCapIsAClearErrorAndLeavesTheCollectionWhole) {
  TCollection c;
  // Nil items fill the slots without creating a TCounted, so the refused item below is the one
  // object that could keep the count above zero. The cap is no multiple of 16 (1023 * 16 = 16368),
  // so the last growth has to stop short at 16380.
  for (int i = 0; i < MaxCollectionSize; ++i) c.Add(nullptr);
  EXPECT_EQ(c.GetCapacity(), MaxCollectionSize);
  try {
    c.Add(std::make_unique<TCounted>());
    FAIL() << "added past the cap";
  } catch (const EListError& e) {
    EXPECT_STREQ(e.what(), "TCollection.Grow - The collection is full (16380 items)");
  }
  EXPECT_EQ(TCounted::Alive, 0);
  // Index 0 is valid here, so this failure comes from the full collection and not from the index.
  EXPECT_THROW(c.Insert(0, std::make_unique<TCounted>()), EListError);
  EXPECT_EQ(TCounted::Alive, 0);
  EXPECT_EQ(c.GetCount(), MaxCollectionSize);
}

// A refused index frees the item too; a shared item stays the caller's.
TEST_F(CollectionTest, WhatAFailedAddOrInsertWasGivenIsFreedUnlessShared) {
  TCollection c;
  // The collection is empty, so the one index Insert accepts is 0. The item has already been moved
  // into the call, which therefore has to free it.
  EXPECT_THROW(c.Insert(1, std::make_unique<TCounted>()), EListError);
  EXPECT_EQ(TCounted::Alive, 0);
  TCounted shared;
  EXPECT_THROW(c.InsertShared(1, &shared), EListError);
  EXPECT_EQ(TCounted::Alive, 1);
  EXPECT_EQ(c.AddShared(&shared), 0);
  // Delete hands the item back without freeing it. This must happen before the test ends: the item
  // is on the stack, and a collection that still listed it would free it in its destructor.
  EXPECT_EQ(c.Delete(0), &shared);
}

TEST_F(CollectionTest, IndexErrorsNameTheOperationAndChangeNothing) {
  TCollection c;
  for (int i = 0; i < 3; ++i) c.Add(std::make_unique<TCounted>());
  // With three items, the indexes accepted are 0 to 2 for Get and Delete and 0 to 3 for Insert. A
  // capacity must lie between the count, 3, and 16380, a count between 0 and 16380. The rows step
  // just outside these bounds.
  struct Case {
    std::function<void()> call;
    const char* message;
  } cases[] = {
      {[&] { c.Get(-1); }, "TCollection.Get"},
      {[&] { c.Get(3); }, "TCollection.Get"},
      {[&] { c.Insert(-1, nullptr); }, "TCollection.Insert"},
      {[&] { c.Insert(4, nullptr); }, "TCollection.Insert"},
      {[&] { c.Delete(-1); }, "Illegal delete"},
      {[&] { c.Delete(3); }, "Illegal delete"},
      {[&] { c.SetCapacity(2); }, "TCollection.SetCapacity"},
      {[&] { c.SetCapacity(16381); }, "TCollection.SetCapacity"},
      {[&] { c.SetCount(-1); }, "TCollection.SetCount"},
      {[&] { c.SetCount(16381); }, "TCollection.SetCount"},
  };
  for (const Case& k : cases) {
    try {
      k.call();
      ADD_FAILURE() << "no error for " << k.message;
    } catch (const EListError& e) {
      EXPECT_STREQ(e.what(), k.message);
    }
    EXPECT_EQ(c.GetCount(), 3);
  }
  EXPECT_EQ(TCounted::Alive, 3);
}

TEST_F(CollectionTest, InsertDeleteAndFree) {
  TCollection c;
  // Raw pointers are kept because the unique_ptrs give their items away, and the checks below need
  // the addresses.
  auto* a = new TCounted;
  auto* b = new TCounted;
  auto* outsider = new TCounted;
  c.Add(std::unique_ptr<TCounted>(a));
  c.Insert(1, std::unique_ptr<TCounted>(b));  // at Count: appends
  EXPECT_EQ(c.Get(1), b);
  // The nil moves a from 0 to 1 and b from 1 to 2. Deleting slot 0 moves them back.
  c.Insert(0, nullptr);
  EXPECT_EQ(c.IndexOf(a), 1);
  EXPECT_EQ(c.Delete(0), nullptr);
  c.FreeItem(outsider);  // not in the collection: still freed
  EXPECT_EQ(TCounted::Alive, 2);
  // AtFree removes the slot and destroys the item, so a now dangles. The IndexOf below may use it
  // as an address to compare but must not look into it.
  c.AtFree(0);
  EXPECT_EQ(c.IndexOf(a), -1);
  c.SetCount(3);  // new slots are nil
  EXPECT_EQ(c.Get(2), nullptr);
  c.DeleteAll();
  EXPECT_EQ(c.GetCapacity(), 0);
  EXPECT_EQ(TCounted::Alive, 1);  // DeleteAll does not free
  // After DeleteAll nothing owns b, so the test has to free it.
  delete b;
}

TEST_F(CollectionTest, DestroyingACollectionFreesItsItems) {
  {
    TCollection c;
    for (int i = 0; i < 5; ++i) c.Add(std::make_unique<TCounted>());
  }
  EXPECT_EQ(TCounted::Alive, 0);
}

TEST_F(CollectionTest, StreamRecordHoldsCountAndItems) {
  TCollection c;
  c.Add(std::make_unique<TTestItem>(5));
  c.Add(nullptr);
  // Read as low byte first: class ID 0x044C (1100), count 2, then the items: ID 0x03E8 (1000) with
  // key 5, and the ID 0 that stands for nil.
  TBytes expected = Bytes({0x4C, 0x04, 0x02, 0x00, 0xE8, 0x03, 0x05, 0x00, 0x00, 0x00});
  TBytes bytes = Written([&](TObjectStream& s) { s.Put(&c); });
  EXPECT_EQ(bytes, expected);

  auto back = Reader(bytes)->Get<TCollection>();
  ASSERT_EQ(back->GetCount(), 2);
  EXPECT_EQ(back->At<TTestItem>(0)->Key, 5);
  EXPECT_EQ(back->Get(1), nullptr);
  // The flag says whether nil items pass. Item 1 is nil, so false fails and true succeeds. The
  // last check fails on item 0, which is a TTestItem and not a file name, whatever the flag.
  EXPECT_THROW(back->RequireItemsOf<TTestItem>(false), ObjStrError);
  EXPECT_NO_THROW(back->RequireItemsOf<TTestItem>(true));
  EXPECT_THROW(back->RequireItemsOf<TFileNameObj>(true), ObjStrError);
}

TEST_F(CollectionTest, ABadCountIsAFileError) {
  // FF FF is 65535, or -1 as a signed number; either way it is no possible count, and it must be
  // refused before items are read or room is made for them.
  EXPECT_THROW(Reader(Bytes({0x4C, 0x04, 0xFF, 0xFF}))->Get(), ObjStrError);
  EXPECT_THROW(Reader(Bytes({0x4C, 0x04, 0x02, 0x00, 0x00, 0x00}))->Get(), ObjStrError);  // one item short
}

// Gives the keys in the order of the slots. A nil item would be dereferenced, so it suits
// collections without nil.
std::vector<int16_t> Keys(const TCollection& c) {
  std::vector<int16_t> keys;
  for (TObject* item : c) keys.push_back(static_cast<TTestItem*>(item)->Key);
  return keys;
}

TEST_F(CollectionTest, SortedAddFollowsTheDuplicatesPolicy) {
  for (uint8_t mode : {TSortedCollection::Ignore, TSortedCollection::Allow, TSortedCollection::Refuse}) {
    TTestSorted sorted;
    sorted.Duplicates = mode;
    for (int16_t key : std::initializer_list<int16_t>{3, 1, 2}) sorted.Add(std::make_unique<TTestItem>(key));
    EXPECT_EQ(Keys(sorted), (std::vector<int16_t>{1, 2, 3}));
    auto twin = std::make_unique<TTestItem>(2);
    // Kept because twin is empty once moved, and the Allow branch must tell the new item from its
    // equal by address.
    const TTestItem* given = twin.get();
    if (mode == TSortedCollection::Ignore) {
      EXPECT_EQ(sorted.Add(std::move(twin)), -1);  // and freed
      EXPECT_EQ(sorted.GetCount(), 3);
      // A stack object: had AddShared freed it, it would be destroyed a second time at the end of
      // this block.
      TTestItem kept(2);
      EXPECT_EQ(sorted.AddShared(&kept), -1);  // the caller's still
    } else if (mode == TSortedCollection::Allow) {
      EXPECT_EQ(sorted.Add(std::move(twin)), 1);  // before the equal item already there
      EXPECT_EQ(sorted.Get(1), given);
      // The twin took index 1 and pushed the older equal item to 2. IndexOf must give 2 for that
      // one, although a search by key could stop at 1.
      EXPECT_EQ(sorted.IndexOf(sorted.Get(2)), 2);
    } else {
      try {
        sorted.Add(std::move(twin));
        ADD_FAILURE() << "duplicate added";
      } catch (const Exception& e) {
        EXPECT_STREQ(e.what(), "Attempt to add duplicate item to Sorted collection");
      }
    }
  }
}

TEST_F(CollectionTest, SortedIndexOfFindsTheVeryItemAmongEquals) {
  TTestSorted sorted;
  sorted.Duplicates = TSortedCollection::Allow;
  std::vector<TTestItem*> equals;
  for (int i = 0; i < 4; ++i) {
    auto item = std::make_unique<TTestItem>(7);
    equals.push_back(item.get());
    sorted.Add(std::move(item));
  }
  // All four keys are 7, so the comparison cannot tell the items apart. The round trip from item
  // to index and back succeeds only if the match is settled by address.
  for (TTestItem* item : equals) EXPECT_EQ(sorted.Get(sorted.IndexOf(item)), item);
  // Two ways to be missing: an equal key at another address, and a key that no stored item has.
  TTestItem stranger(7);
  EXPECT_EQ(sorted.IndexOf(&stranger), -1);
  TTestItem absent(8);
  EXPECT_EQ(sorted.IndexOf(&absent), -1);
}

// FreeItem goes by identity: an outside item whose key equals a stored
// one is freed alone (the address sanitizer sees a leak or a double free
// otherwise), and the stored one stays listed.
TEST_F(CollectionTest, SortedFreeItemOfAnOutsiderWithAnEqualKeyKeepsTheStoredItem) {
  for (uint8_t mode : {TSortedCollection::Ignore, TSortedCollection::Allow, TSortedCollection::Refuse}) {
    SCOPED_TRACE(static_cast<int>(mode));
    TTestSorted sorted;
    sorted.Duplicates = mode;
    auto* stored = new TTestItem(5);
    for (TTestItem* item : {new TTestItem(3), stored, new TTestItem(8)}) sorted.Add(std::unique_ptr<TTestItem>(item));
    // The new item is handed over for good and must be freed here, while the stored 5 keeps its
    // place at index 1.
    sorted.FreeItem(new TTestItem(5));
    EXPECT_EQ(Keys(sorted), (std::vector<int16_t>{3, 5, 8}));
    EXPECT_EQ(sorted.Get(1), stored);
    sorted.FreeItem(stored);
    EXPECT_EQ(Keys(sorted), (std::vector<int16_t>{3, 8}));
  }
}

TEST_F(CollectionTest, ALoadedRefusingListTakesBackEqualKeysAndRefusesLaterOnes) {
  // Stored as TTestSorted with keys 4, 4, 1 and Duplicates 2.
  TBytes bytes =
      Bytes({0xE9, 0x03, 0x03, 0x00, 0xE8, 0x03, 0x04, 0x00, 0xE8, 0x03, 0x04, 0x00, 0xE8, 0x03, 0x01, 0x00, 0x02});
  // The items were stored as 4, 4, 1 and are sorted on loading. The equal keys get in although the
  // policy byte, last in the record, says Refuse: the policy holds for a later Add, as the refused
  // second 1 below shows.
  auto sorted = Reader(bytes)->Get<TTestSorted>();
  EXPECT_EQ(Keys(*sorted), (std::vector<int16_t>{1, 4, 4}));
  EXPECT_EQ(sorted->Duplicates, TSortedCollection::Refuse);
  EXPECT_THROW(sorted->Add(std::make_unique<TTestItem>(1)), Exception);

  // Written again, the items come out in sorted order, 1, 4, 4, followed by the policy byte 2.
  TBytes again = Written([&](TObjectStream& s) { s.Put(sorted.get()); });
  EXPECT_EQ(again, Bytes({0xE9, 0x03, 0x03, 0x00, 0xE8, 0x03, 0x01, 0x00, 0xE8, 0x03, 0x04, 0x00, 0xE8, 0x03, 0x04,
                          0x00, 0x02}));
}

}  // namespace
}  // namespace tavlin::testing
