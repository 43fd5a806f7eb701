// Size-class free lists for the small objects that documents and engines
// create and free by the million.
//
// A `TBlockPool` serves every request of up to MaxBlock bytes from a free
// list of its size class (multiples of 8 bytes) and carves new blocks from
// large chunks it takes from its upstream allocator; a freed block goes
// back to the list of its class, whoever allocated it, so memory that one
// collection gave up serves the next one. Larger requests fall through to
// the upstream allocator. A block is aligned to 16 when its class is a
// multiple of 16 and to 8 otherwise, which is all that an object of that
// size can need. A pool is for one thread; it returns its chunks when it
// ends, so its blocks must all be given back by then.
//
// `ObjectBlocks` is the process's pool set behind `TObject`'s operator new:
// one pool per thread, never returned to the system; a finished thread's
// pool (with its free lists) passes to the next thread that starts, and a
// block freed on a thread other than the one that allocated it simply joins
// the freeing thread's lists. `TBlockAllocator` gives containers the same
// pools for their storage (collections' item arrays).
#pragma once

#include <cstddef>
#include <cstdint>
#include <limits>
#include <memory>
#include <new>
#include <vector>

namespace tavlin {

// Where a pool takes its chunks and its large requests from.
struct TBlockUpstream {
  void* (*Allocate)(std::size_t size);
  void (*Free)(void* block, std::size_t size) noexcept;
};

// The global operator new and delete.
TBlockUpstream GlobalUpstream();

class TBlockPool {
public:
  static constexpr std::size_t Granularity = 8;
  static constexpr std::size_t MaxBlock = 512;
  static constexpr std::size_t ClassCount = MaxBlock / Granularity;
  static constexpr std::size_t ChunkSize = std::size_t{256} * 1024;

  explicit TBlockPool(TBlockUpstream upstream = GlobalUpstream()) : Upstream(upstream) {}
  ~TBlockPool();
  TBlockPool(const TBlockPool&) = delete;
  TBlockPool& operator=(const TBlockPool&) = delete;

  void* Allocate(std::size_t size) {
    const std::size_t index = ClassIndex(size);
    if (index >= ClassCount) return Upstream.Allocate(size);
    if (TFreeBlock* block = FreeLists[index]) {
      FreeLists[index] = block->Next;
      return block;
    }
    return Carve(index);
  }

  // `size` is the one the block was allocated with.
  void Free(void* block, std::size_t size) noexcept {
    if (!block) return;
    const std::size_t index = ClassIndex(size);
    if (index >= ClassCount) {
      Upstream.Free(block, size);
      return;
    }
    TFreeBlock* freed = static_cast<TFreeBlock*>(block);
    freed->Next = FreeLists[index];
    FreeLists[index] = freed;
  }

  // The blocks of a size waiting in their free list.
  std::size_t FreeCount(std::size_t size) const;
  // The bytes taken from the upstream allocator in chunks.
  std::size_t ChunkBytes() const { return Chunks.size() * ChunkSize; }

private:
  struct TFreeBlock {
    TFreeBlock* Next;
  };

  // Sizes 1 to 8 are class 0, 9 to 16 class 1, ...; 0 wraps past every
  // class and so falls through to the upstream allocator.
  static std::size_t ClassIndex(std::size_t size) { return (size - 1) / Granularity; }

  void* Carve(std::size_t index);

  TBlockUpstream Upstream;
  TFreeBlock* FreeLists[ClassCount] = {};
  char* Next = nullptr;  // the unused rest of the newest chunk
  char* End = nullptr;
  std::vector<void*> Chunks;
};

// The calling thread's pool, for TObject and its subclasses.
class ObjectBlocks {
public:
  static void* Allocate(std::size_t size) {
    if (TBlockPool* pool = Current) return pool->Allocate(size);
    return AllocateUnowned(size);
  }
  static void Free(void* block, std::size_t size) noexcept {
    if (TBlockPool* pool = Current) return pool->Free(block, size);
    FreeUnowned(block, size);
  }
  // The calling thread's pool, taken over or made on first use.
  static TBlockPool& ThreadPool();

private:
  // Before the thread's first use, and after its exit routines have run
  // (static objects freed at the end of the program).
  static void* AllocateUnowned(std::size_t size);
  static void FreeUnowned(void* block, std::size_t size) noexcept;

  static inline thread_local constinit TBlockPool* Current = nullptr;
  static inline thread_local constinit bool Exited = false;
  friend struct TThreadPoolReturn;
};

// A standard allocator on the calling thread's pool in builds with
// TAVLIN_OBJECT_POOL, on the global allocator in the others.
template <class T>
struct TBlockAllocator {
  using value_type = T;

  TBlockAllocator() = default;
  template <class U>
  TBlockAllocator(const TBlockAllocator<U>&) noexcept {}

  T* allocate(std::size_t count) {
    static_assert(alignof(T) <= 16);
    if (count > std::numeric_limits<std::size_t>::max() / sizeof(T)) throw std::bad_array_new_length();
#if TAVLIN_OBJECT_POOL
    return static_cast<T*>(ObjectBlocks::Allocate(count * sizeof(T)));
#else
    return std::allocator<T>().allocate(count);
#endif
  }
  void deallocate(T* block, std::size_t count) noexcept {
#if TAVLIN_OBJECT_POOL
    ObjectBlocks::Free(block, count * sizeof(T));
#else
    std::allocator<T>().deallocate(block, count);
#endif
  }

  friend bool operator==(const TBlockAllocator&, const TBlockAllocator&) { return true; }
};

}  // namespace tavlin
