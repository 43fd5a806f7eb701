/*
 * Checks how a set of members refuses namesakes, answers indexes out of range and shares out the
 * duty to free its members. Releasing a set also releases the members still in it, so members that
 * belong elsewhere must be taken out or cleared first. TTracedMember counts living objects and
 * Release calls in static counters, which the fixture resets before a test.
 */
#include "display/set_obj.h"

#include <gtest/gtest.h>

#include "display/math_name_list.h"
#include "persist/memory_cache.h"

namespace tavlin {
namespace {

// A member that counts how it ends.
class TTracedMember : public TMember {
public:
  explicit TTracedMember(int16_t id) : TMember(id) { ++Alive; }
  ~TTracedMember() override { --Alive; }
  void Release() override {
    ++Released;
    TMember::Release();
  }
  static inline int Alive = 0;
  static inline int Released = 0;
};

class SetTest : public ::testing::Test {
protected:
  void SetUp() override {
    MemoryCache.Create();
    NameList.Create(TMathNameList::WithBuiltIns);
    TTracedMember::Alive = TTracedMember::Released = 0;
  }
  void TearDown() override {
    NameList.Free();
    MemoryCache.Free();
    // Checked last, so a member that the test body left alive fails the test here.
    EXPECT_EQ(TTracedMember::Alive, 0);
  }
};

TEST_F(SetTest, AddRefusesASecondMemberOfTheSameName) {
  TSetObj* set = NewSet(NameList->GetID("Results"));
  EXPECT_TRUE(set->Add(new TTracedMember(60)));
  auto* twin = new TTracedMember(60);
  EXPECT_FALSE(set->Add(twin));
  EXPECT_EQ(set->Count(), 1);
  // The refused twin still belonged to the caller, so it may go in now. The set then holds both
  // and releases both.
  set->Insert(twin);  // Insert does not test
  EXPECT_EQ(set->Count(), 2);
  EXPECT_TRUE(set->Contains(TMember(60)));
  EXPECT_FALSE(set->Contains(TMember(61)));
  EXPECT_EQ(set->FindMember(60), set->At(0));
  set->Release();
  EXPECT_EQ(TTracedMember::Released, 2);
}

TEST_F(SetTest, IndexedAccessOutOfRangeGivesNothing) {
  TSetObj* set = NewSet(0);
  auto* a = new TTracedMember(1);
  set->Add(a);
  EXPECT_EQ(set->At(-1), nullptr);
  EXPECT_EQ(set->At(1), nullptr);
  EXPECT_EQ(set->TakeAt(1), nullptr);
  EXPECT_EQ(set->Count(), 1);
  EXPECT_EQ(set->TakeAt(0), a);
  EXPECT_EQ(set->Count(), 0);
  // TakeAt hands the member over without releasing it, so the caller has to.
  a->Release();
  set->Release();
}

TEST_F(SetTest, AddAllRemoveAndClearKeepOwnershipWhereItIs) {
  TSetObj* source = NewSet(0);
  TSetObj* target = NewSet(1);
  auto* a = new TTracedMember(5);
  auto* b = new TTracedMember(5);
  source->Insert(a);
  source->Insert(b);
  target->AddAll(source);
  target->AddAll(nullptr);
  EXPECT_EQ(target->Count(), 2);   // duplicates by name are kept
  EXPECT_TRUE(target->Remove(b));  // that very object, not a namesake
  EXPECT_EQ(target->At(0), a);
  EXPECT_FALSE(target->Remove(b));
  // Both sets hold the same pointers. Without Clear, releasing target would release members that
  // source still lists.
  target->Clear();  // the members still belong to source
  target->Release();
  EXPECT_EQ(TTracedMember::Released, 0);
  source->FreeAll();
  EXPECT_EQ(TTracedMember::Alive, 0);
  source->Release();
}

TEST_F(SetTest, AReleasedSetComesBackEmptyWithItsNewName) {
  TSetObj* set = NewSet(3);
  set->Add(new TTracedMember(9));
  set->Release();
  TSetObj* again = NewSet(7);
  // NewSet hands out the released object again, so its old name and members must be gone.
  EXPECT_EQ(again, set);
  EXPECT_EQ(again->NameID, 7);
  EXPECT_EQ(again->Count(), 0);
  again->Release();
}

}  // namespace
}  // namespace tavlin
