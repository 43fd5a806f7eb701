/*
 * Checks the pools that keep released objects for reuse, and the cache that holds one pool per
 * class. An object goes from Acquire to Release and back without being destroyed, so the tests
 * count constructions and destructions to tell reuse from a new object. Complaints from the pool
 * arrive through a diagnostic hook, which the fixture sets and clears.
 */
#include "persist/memory_cache.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tavlin {
namespace {

class TPooledNode : public TObject, public TPoolMark {
public:
  TPooledNode() { ++Made; }
  ~TPooledNode() override { ++Freed; }
  // Acquire passes its argument on to here, so a reused object gets a fresh value without a new
  // constructor call.
  void Init(int value) { Value = value; }
  void Empty() { Children.clear(); }
  int Value = 0;
  std::vector<int> Children;
  static inline int Made = 0;
  static inline int Freed = 0;
};

class MemoryCacheTest : public ::testing::Test {
protected:
  void SetUp() override {
    TPooledNode::Made = TPooledNode::Freed = 0;
    Reported().clear();
    // The hook has no captures and reaches the list through the static function, which outlives
    // the fixture object.
    SetDiagnosticHook([](const std::string& text) { Reported().push_back(text); });
  }
  void TearDown() override { SetDiagnosticHook(nullptr); }

  static std::vector<std::string>& Reported() {
    static std::vector<std::string> reported;
    return reported;
  }
};

TEST_F(MemoryCacheTest, ReleasedObjectsAreReusedFromTheEnd) {
  TPool<TPooledNode> pool;
  TPooledNode* a = pool.Acquire(1);
  TPooledNode* b = pool.Acquire(2);
  b->Children = {1, 2, 3};
  pool.Release(a);
  pool.Release(b);
  EXPECT_EQ(pool.Pooled(), 2);
  EXPECT_TRUE(b->Children.empty());  // emptied on return

  TPooledNode* again = pool.Acquire(9);
  EXPECT_EQ(again, b);  // the last returned comes first
  EXPECT_EQ(again->Value, 9);
  // Three acquires but two constructions: the third was served from the pool.
  EXPECT_EQ(TPooledNode::Made, 2);
  pool.Release(again);
}

// A second release is reported and changes nothing: the object is handed
// out once and freed once when the pool goes.
TEST_F(MemoryCacheTest, ReleasingTwiceIsReportedAndPoolsTheObjectOnce) {
  {
    // The pool lives in an inner block so that its destructor has run before the freed objects are
    // counted.
    TPool<TPooledNode> pool;
    TPooledNode* node = pool.Acquire(1);
    pool.Release(node);
    pool.Release(node);
    EXPECT_EQ(pool.Pooled(), 1);
    EXPECT_EQ(Reported(), std::vector<std::string>{"TMemoryCache.Release - Object is already in the pool"});
    EXPECT_TRUE(node->IsPooled());

    // Had the second release pooled the object twice, these two calls would return the same
    // pointer.
    TPooledNode* first = pool.Acquire(2);
    TPooledNode* second = pool.Acquire(3);
    EXPECT_NE(first, second);
    EXPECT_FALSE(first->IsPooled());
    EXPECT_EQ(first->Value, 2);
    pool.Release(second);
    pool.Release(first);
    EXPECT_EQ(Reported().size(), 1u);  // taken and given back again: no report
  }
  EXPECT_EQ(TPooledNode::Freed, TPooledNode::Made);
}

TEST_F(MemoryCacheTest, AFullPoolFreesWhatComesBack) {
  {
    TPool<TPooledNode> pool;
    std::vector<TPooledNode*> nodes;
    // The loop takes MaxPooled + 1 objects, one more than the pool keeps, so the last release has
    // to free its object at once.
    for (int i = 0; i <= TMemCollection::MaxPooled; ++i) nodes.push_back(pool.Acquire(i));
    for (TPooledNode* node : nodes) pool.Release(node);
    EXPECT_EQ(pool.Pooled(), TMemCollection::MaxPooled);
    EXPECT_EQ(TPooledNode::Freed, 1);
  }
  EXPECT_EQ(TPooledNode::Freed, TMemCollection::MaxPooled + 1);
}

TEST_F(MemoryCacheTest, TheCacheKeepsOnePoolPerKindAndFreesThemAll) {
  MemoryCache.Create();
  TPool<TPooledNode>& pool = MemoryCache->PoolOf<TPooledNode>();
  // The second call must return the same pool, or objects released to one would never be found in
  // the other.
  EXPECT_EQ(&pool, &MemoryCache->PoolOf<TPooledNode>());
  pool.Release(pool.Acquire(3));
  MemoryCache.Free();
  EXPECT_EQ(TPooledNode::Freed, 1);
  // Once the cache is freed, reaching through it raises an error instead of following a dead
  // pointer.
  EXPECT_THROW(MemoryCache->PoolOf<TPooledNode>(), Exception);
}

}  // namespace
}  // namespace tavlin
