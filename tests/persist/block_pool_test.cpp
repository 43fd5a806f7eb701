#include "persist/block_pool.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <new>
#include <random>
#include <thread>
#include <utility>
#include <vector>

#include "persist/collection.h"

namespace tavlin {
namespace {

// An upstream allocator that counts what it hands out and can be made to
// fail, so that a test sees every request that falls through the pool.
struct TCountingUpstream {
  static inline int Allocations = 0;
  static inline int Frees = 0;
  static inline std::size_t LiveBytes = 0;
  static inline std::vector<std::size_t> Sizes;
  static inline bool Fail = false;

  static void Reset() {
    Allocations = Frees = 0;
    LiveBytes = 0;
    Sizes.clear();
    Fail = false;
  }
  static void* Allocate(std::size_t size) {
    if (Fail) throw std::bad_alloc();
    ++Allocations;
    LiveBytes += size;
    Sizes.push_back(size);
    return ::operator new(size);
  }
  static void Free(void* block, std::size_t size) noexcept {
    ++Frees;
    LiveBytes -= size;
    ::operator delete(block, size);
  }
  static TBlockUpstream Upstream() { return {Allocate, Free}; }
};

class BlockPoolTest : public ::testing::Test {
protected:
  void SetUp() override { TCountingUpstream::Reset(); }
  std::uintptr_t Address(const void* block) { return reinterpret_cast<std::uintptr_t>(block); }
};

// Sizes of one class share blocks; the last freed is the first reused.
TEST_F(BlockPoolTest, AFreedBlockServesTheNextRequestOfItsClass) {
  struct TCase {
    std::size_t Freed, Asked;
  };
  const TCase cases[] = {{1, 8}, {8, 1}, {9, 16}, {17, 24}, {40, 33}, {100, 97}, {505, 512}};
  TBlockPool pool(TCountingUpstream::Upstream());
  for (const TCase& c : cases) {
    void* first = pool.Allocate(c.Freed);
    void* second = pool.Allocate(c.Freed);
    pool.Free(first, c.Freed);
    pool.Free(second, c.Freed);
    EXPECT_EQ(pool.FreeCount(c.Asked), 2u) << c.Asked;
    EXPECT_EQ(pool.Allocate(c.Asked), second) << c.Asked;
    EXPECT_EQ(pool.Allocate(c.Asked), first) << c.Asked;
    EXPECT_EQ(pool.FreeCount(c.Asked), 0u) << c.Asked;
  }
  EXPECT_EQ(TCountingUpstream::Allocations, 1);  // one chunk served them all
}

TEST_F(BlockPoolTest, ABlockOfOneClassIsNeverHandedOutForAnother) {
  TBlockPool pool(TCountingUpstream::Upstream());
  void* small = pool.Allocate(24);
  pool.Free(small, 24);
  void* larger = pool.Allocate(32);
  void* smaller = pool.Allocate(16);
  EXPECT_NE(larger, small);
  EXPECT_NE(smaller, small);
  EXPECT_EQ(pool.FreeCount(24), 1u);
  pool.Free(larger, 32);
  pool.Free(smaller, 16);
}

// Blocks of mixed sizes, carved across several chunks, never overlap and
// keep the alignment any object of their size can need: 16 for sizes that
// are multiples of 16, 8 otherwise.
TEST_F(BlockPoolTest, MixedSizesAreDisjointAndAligned) {
  TBlockPool pool(TCountingUpstream::Upstream());
  std::mt19937 random(7);
  std::vector<std::pair<unsigned char*, std::size_t>> blocks;
  std::size_t total = 0;
  while (total < 3 * TBlockPool::ChunkSize) {
    const std::size_t size = 8 * (1 + random() % 64);
    auto* block = static_cast<unsigned char*>(pool.Allocate(size));
    EXPECT_EQ(Address(block) % (size % 16 == 0 ? 16 : 8), 0u) << size;
    std::memset(block, static_cast<int>(blocks.size() % 251), size);
    blocks.emplace_back(block, size);
    total += size;
  }
  EXPECT_GE(TCountingUpstream::Allocations, 3);
  for (std::size_t i = 0; i < blocks.size(); ++i) {
    const auto [block, size] = blocks[i];
    EXPECT_TRUE(std::all_of(block, block + size, [i](unsigned char b) { return b == i % 251; })) << i;
  }
  std::sort(blocks.begin(), blocks.end());
  for (std::size_t i = 1; i < blocks.size(); ++i)
    EXPECT_LE(blocks[i - 1].first + blocks[i - 1].second, blocks[i].first);
  for (const auto& [block, size] : blocks) pool.Free(block, size);
}

TEST_F(BlockPoolTest, AnOverAlignedSizedObjectFitsItsBlock) {
  struct alignas(16) TWide {
    long double Value;
    char Tag;
  };
  TBlockPool pool(TCountingUpstream::Upstream());
  void* shift = pool.Allocate(8);  // so that the next block does not start a chunk
  for (int i = 0; i < 4; ++i) {
    void* block = pool.Allocate(sizeof(TWide));
    EXPECT_EQ(Address(block) % alignof(TWide), 0u);
    auto* wide = new (block) TWide{1.5L, 'x'};
    EXPECT_EQ(wide->Value, 1.5L);
  }
  pool.Free(shift, 8);
}

TEST_F(BlockPoolTest, SizesBeyondTheLargestClassFallThroughToTheUpstream) {
  TBlockPool pool(TCountingUpstream::Upstream());
  for (std::size_t size : {std::size_t{0}, TBlockPool::MaxBlock + 1, std::size_t{4096}, std::size_t{1} << 20}) {
    const int before = TCountingUpstream::Allocations;
    void* block = pool.Allocate(size);
    ASSERT_EQ(TCountingUpstream::Allocations, before + 1) << size;
    EXPECT_EQ(TCountingUpstream::Sizes.back(), size);
    pool.Free(block, size);
    EXPECT_EQ(TCountingUpstream::Frees, before + 1) << size;
    EXPECT_EQ(pool.ChunkBytes(), 0u);
  }
  EXPECT_EQ(TCountingUpstream::LiveBytes, 0u);
}

// Blocks given out to one collection and freed through another, in any
// order, all come back: the same number again takes no new memory.
TEST_F(BlockPoolTest, BlocksFreedInAnyOrderAreAllReused) {
  TBlockPool pool(TCountingUpstream::Upstream());
  std::vector<void*> first;
  for (int i = 0; i < 20000; ++i) first.push_back(pool.Allocate(48));
  const std::size_t chunkBytes = pool.ChunkBytes();
  std::vector<void*> other = first;
  std::shuffle(other.begin(), other.end(), std::mt19937(3));
  for (void* block : other) pool.Free(block, 48);
  EXPECT_EQ(pool.FreeCount(48), first.size());

  std::vector<void*> second;
  for (std::size_t i = 0; i < first.size(); ++i) second.push_back(pool.Allocate(48));
  EXPECT_EQ(pool.ChunkBytes(), chunkBytes);
  std::sort(first.begin(), first.end());
  std::sort(second.begin(), second.end());
  EXPECT_EQ(first, second);
  for (void* block : second) pool.Free(block, 48);
}

TEST_F(BlockPoolTest, APoolReturnsItsChunksWhenItEnds) {
  {
    TBlockPool pool(TCountingUpstream::Upstream());
    for (std::size_t i = 0; i <= 2 * TBlockPool::ChunkSize / 256; ++i) pool.Allocate(256);
    EXPECT_EQ(pool.ChunkBytes(), 3 * TBlockPool::ChunkSize);
    EXPECT_EQ(TCountingUpstream::LiveBytes, pool.ChunkBytes());
  }
  EXPECT_EQ(TCountingUpstream::Frees, TCountingUpstream::Allocations);
  EXPECT_EQ(TCountingUpstream::LiveBytes, 0u);
}

// A chunk the upstream cannot give is reported as such and leaves the
// pool whole: free lists and later requests still work.
TEST_F(BlockPoolTest, AFailingUpstreamLeavesThePoolUsable) {
  TBlockPool pool(TCountingUpstream::Upstream());
  void* kept = pool.Allocate(64);
  pool.Free(kept, 64);
  TCountingUpstream::Fail = true;
  EXPECT_EQ(pool.Allocate(64), kept);  // from the free list, no upstream
  std::size_t carved = 0;
  EXPECT_THROW(
      for (;; ++carved) pool.Allocate(512), std::bad_alloc);
  EXPECT_THROW(pool.Allocate(4096), std::bad_alloc);
  TCountingUpstream::Fail = false;
  EXPECT_NE(pool.Allocate(512), nullptr);
  EXPECT_EQ(pool.ChunkBytes(), 2 * TBlockPool::ChunkSize);
  EXPECT_GT(carved, 0u);
}

class ObjectBlocksTest : public ::testing::Test {};

TEST_F(ObjectBlocksTest, AThreadReusesWhatItFreed) {
  void* block = ObjectBlocks::Allocate(40);
  ObjectBlocks::Free(block, 40);
  EXPECT_EQ(ObjectBlocks::Allocate(40), block);
  ObjectBlocks::Free(block, 40);
}

// A block freed on another thread joins that thread's lists and serves it.
TEST_F(ObjectBlocksTest, ABlockFreedOnAnotherThreadServesThatThread) {
  void* block = ObjectBlocks::Allocate(56);
  const std::size_t here = ObjectBlocks::ThreadPool().FreeCount(56);
  void* reused = nullptr;
  std::thread([&] {
    ObjectBlocks::Free(block, 56);
    reused = ObjectBlocks::Allocate(56);
    ObjectBlocks::Free(reused, 56);
  }).join();
  EXPECT_EQ(reused, block);
  EXPECT_EQ(ObjectBlocks::ThreadPool().FreeCount(56), here);
}

// A finished thread's pool, free lists and all, passes to the next thread.
TEST_F(ObjectBlocksTest, AFinishedThreadsPoolPassesToTheNextThread) {
  void* freed = nullptr;
  std::thread([&] {
    freed = ObjectBlocks::Allocate(72);
    ObjectBlocks::Free(freed, 72);
  }).join();
  void* next = nullptr;
  std::thread([&] {
    next = ObjectBlocks::Allocate(72);
    ObjectBlocks::Free(next, 72);
  }).join();
  EXPECT_EQ(next, freed);
}

class TPlainItem : public TObject {
public:
  explicit TPlainItem(int value) : Value(value) {}
  int Value;
  char Padding[44] = {};
};

// Objects made for one collection and freed by another go back to the
// thread's pool one by one, and new objects take their blocks.
TEST_F(ObjectBlocksTest, ObjectsFreedByAnotherCollectionAreReused) {
#if TAVLIN_OBJECT_POOL
  TBlockPool& pool = ObjectBlocks::ThreadPool();
  const std::size_t before = pool.FreeCount(sizeof(TPlainItem));
  std::vector<TObject*> made;
  {
    TCollection first;
    TCollection second;
    for (int i = 0; i < 100; ++i) {
      first.Add(std::make_unique<TPlainItem>(i));
      made.push_back(first.Get(i));
    }
    while (first.GetCount() > 0) second.Add(std::unique_ptr<TObject>(first.Delete(0)));
    EXPECT_EQ(pool.FreeCount(sizeof(TPlainItem)), before);
  }
  EXPECT_EQ(pool.FreeCount(sizeof(TPlainItem)), before + 100);
  std::vector<std::unique_ptr<TObject>> again;
  for (int i = 0; i < 100; ++i) again.push_back(std::make_unique<TPlainItem>(i));
  for (const auto& item : again) EXPECT_NE(std::find(made.begin(), made.end(), item.get()), made.end());
#else
  GTEST_SKIP() << "objects use the global allocator in this build";
#endif
}

// A collection's item array lives in the pool as well: growing it gives
// the old array back, and the freed array serves the next collection.
TEST_F(ObjectBlocksTest, CollectionArraysComeFromThePool) {
#if TAVLIN_OBJECT_POOL
  TBlockPool& pool = ObjectBlocks::ThreadPool();
  const std::size_t arrayBytes = 4 * sizeof(TObject*);
  const std::size_t before = pool.FreeCount(arrayBytes);
  {
    TCollection items;
    for (int i = 0; i < 4; ++i) items.Add(std::make_unique<TPlainItem>(i));
    EXPECT_EQ(pool.FreeCount(arrayBytes), before);
    items.Add(std::make_unique<TPlainItem>(4));  // grows past four
    EXPECT_EQ(pool.FreeCount(arrayBytes), before + 1);
  }
  std::vector<TObject*, TBlockAllocator<TObject*>> other;
  other.reserve(4);
  EXPECT_EQ(pool.FreeCount(arrayBytes), before);
#else
  GTEST_SKIP() << "containers use the global allocator in this build";
#endif
}

}  // namespace
}  // namespace tavlin
