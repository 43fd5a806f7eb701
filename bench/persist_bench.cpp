// Object stream throughput: reading and writing the small fields that
// documents are made of, against a plain copy of the same bytes; and the
// block pool making and freeing a document's worth of small objects,
// against the global allocator doing the same.
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "persist/block_pool.h"

#include "persist/byte_stream.h"
#include "persist/collection.h"
#include "persist/object_stream.h"

namespace tavlin {
namespace {

constexpr int Fields = 1 << 18;  // 256 K two-byte fields: 512 KiB

// The byte value wraps at 256: i = 9 gives 279, stored as 23. As 31 is odd, 256 bytes in a row
// hold every value once, so the fields are not all alike.
std::vector<uint8_t> FieldBytes() {
  std::vector<uint8_t> bytes(Fields * 2);
  for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<uint8_t>(i * 31);
  return bytes;
}

void PlainCopy(benchmark::State& state) {
  std::vector<uint8_t> bytes = FieldBytes();
  std::vector<uint8_t> target(bytes.size());
  for (auto _ : state) {
    std::memcpy(target.data(), bytes.data(), bytes.size());
    // Nothing reads the target, so without this the compiler could drop the copy.
    benchmark::DoNotOptimize(target.data());
  }
  state.SetBytesProcessed(state.iterations() * bytes.size());
}
BENCHMARK(PlainCopy);

void ReadInt16Fields(benchmark::State& state) {
  std::vector<uint8_t> bytes = FieldBytes();
  for (auto _ : state) {
    // Reading uses a stream up, so each pass builds a new one, and its construction counts in the
    // measured time.
    TObjectStream stream(std::make_unique<TMemoryStream>(bytes), TObjectStream::ReadMode);
    int32_t sum = 0;
    for (int i = 0; i < Fields; ++i) sum += stream.ReadInt16();
    benchmark::DoNotOptimize(sum);
  }
  state.SetBytesProcessed(state.iterations() * bytes.size());
}
BENCHMARK(ReadInt16Fields);

void WriteInt16Fields(benchmark::State& state) {
  for (auto _ : state) {
    TObjectStream stream(std::make_unique<TMemoryStream>(), TObjectStream::WriteMode);
    // The cast keeps the low 16 bits, so the counter may run past the int16_t range: 40000 is
    // written as -25536.
    for (int i = 0; i < Fields; ++i) stream.WriteInt16(static_cast<int16_t>(i));
    stream.Close();
  }
  state.SetBytesProcessed(state.iterations() * Fields * 2);
}
BENCHMARK(WriteInt16Fields);

void CollectionRoundTrip(benchmark::State& state) {
  RegisterPersistClasses();
  TCollection inner;
  for (int i = 0; i < 1000; ++i) inner.Add(std::make_unique<TCollection>());
  std::vector<uint8_t> bytes;
  {
    auto memory = std::make_unique<TMemoryStream>();
    TMemoryStream* sink = memory.get();
    TObjectStream out(std::move(memory), TObjectStream::WriteMode);
    out.Put(&inner);
    out.Close();
    bytes = sink->Bytes();
  }
  for (auto _ : state) {
    TObjectStream in(std::make_unique<TMemoryStream>(bytes), TObjectStream::ReadMode);
    benchmark::DoNotOptimize(in.Get<TCollection>());
  }
  state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(CollectionRoundTrip);

// 100,000 blocks of the sizes that display and math objects have, made in
// turn and freed front to back, as a document is read and closed.
constexpr std::size_t BlockSizes[] = {24, 48, 64, 96, 136, 200};
constexpr int Blocks = 100000;

template <class TAllocate, class TFree>
void MakeAndFree(benchmark::State& state, TAllocate allocate, TFree free) {
  std::vector<void*> blocks(Blocks);
  for (auto _ : state) {
    for (int i = 0; i < Blocks; ++i) blocks[i] = allocate(BlockSizes[i % std::size(BlockSizes)]);
    benchmark::DoNotOptimize(blocks.data());
    for (int i = 0; i < Blocks; ++i) free(blocks[i], BlockSizes[i % std::size(BlockSizes)]);
  }
  state.SetItemsProcessed(state.iterations() * Blocks);
}

void SmallBlocksPool(benchmark::State& state) {
  TBlockPool pool;
  MakeAndFree(
      state, [&pool](std::size_t size) { return pool.Allocate(size); },
      [&pool](void* block, std::size_t size) { pool.Free(block, size); });
}
BENCHMARK(SmallBlocksPool);

void SmallBlocksGlobal(benchmark::State& state) {
  MakeAndFree(
      state, [](std::size_t size) { return ::operator new(size); },
      [](void* block, std::size_t size) { ::operator delete(block, size); });
}
BENCHMARK(SmallBlocksGlobal);

}  // namespace
}  // namespace tavlin
