#include "persist/block_pool.h"

#include <mutex>
#include <new>

namespace tavlin {

namespace {

void* GlobalAllocate(std::size_t size) {
  return ::operator new(size);
}
// Unsized: not every compiler declares the sized form by default.
void GlobalFree(void* block, std::size_t) noexcept {
  ::operator delete(block);
}

}  // namespace

TBlockUpstream GlobalUpstream() {
  return {GlobalAllocate, GlobalFree};
}

TBlockPool::~TBlockPool() {
  for (void* chunk : Chunks) Upstream.Free(chunk, ChunkSize);
}

std::size_t TBlockPool::FreeCount(std::size_t size) const {
  const std::size_t index = ClassIndex(size);
  if (index >= ClassCount) return 0;
  std::size_t count = 0;
  for (const TFreeBlock* block = FreeLists[index]; block; block = block->Next) ++count;
  return count;
}

void* TBlockPool::Carve(std::size_t index) {
  const std::size_t size = (index + 1) * Granularity;
  const std::uintptr_t alignment = size % 16 == 0 ? 16 : 8;
  auto aligned = [alignment](char* at) {
    const std::uintptr_t address = reinterpret_cast<std::uintptr_t>(at);
    return at + ((alignment - address % alignment) % alignment);
  };
  char* block = Next ? aligned(Next) : nullptr;
  if (!block || static_cast<std::size_t>(End - block) < size) {
    Chunks.reserve(Chunks.size() + 1);  // so that a failure below leaks nothing
    char* chunk = static_cast<char*>(Upstream.Allocate(ChunkSize));
    Chunks.push_back(chunk);
    End = chunk + ChunkSize;
    block = aligned(chunk);
  }
  Next = block + size;
  return block;
}

namespace {

// Pools whose threads have ended, waiting for the next thread, and the one
// pool for what is freed after a thread's exit routines ran. Never freed:
// blocks of these pools may be freed until the very end of the program.
struct TPoolDepot {
  std::mutex Lock;
  std::vector<TBlockPool*> Idle;
  TBlockPool AfterExit;
};

TPoolDepot& Depot() {
  static TPoolDepot* depot = new TPoolDepot;
  return *depot;
}

}  // namespace

// Hands the thread's pool to the depot when the thread ends.
struct TThreadPoolReturn {
  ~TThreadPoolReturn() {
    TPoolDepot& depot = Depot();
    std::lock_guard<std::mutex> hold(depot.Lock);
    if (ObjectBlocks::Current) depot.Idle.push_back(ObjectBlocks::Current);
    ObjectBlocks::Current = nullptr;
    ObjectBlocks::Exited = true;
  }
};

TBlockPool& ObjectBlocks::ThreadPool() {
  if (Current) return *Current;
  static thread_local TThreadPoolReturn giveBack;
  (void)giveBack;
  TPoolDepot& depot = Depot();
  std::lock_guard<std::mutex> hold(depot.Lock);
  if (!depot.Idle.empty()) {
    Current = depot.Idle.back();
    depot.Idle.pop_back();
  } else {
    Current = new TBlockPool;
  }
  return *Current;
}

void* ObjectBlocks::AllocateUnowned(std::size_t size) {
  if (!Exited) return ThreadPool().Allocate(size);
  TPoolDepot& depot = Depot();
  std::lock_guard<std::mutex> hold(depot.Lock);
  return depot.AfterExit.Allocate(size);
}

void ObjectBlocks::FreeUnowned(void* block, std::size_t size) noexcept {
  if (!block) return;
  if (!Exited) return ThreadPool().Free(block, size);
  TPoolDepot& depot = Depot();
  std::lock_guard<std::mutex> hold(depot.Lock);
  depot.AfterExit.Free(block, size);
}

}  // namespace tavlin
