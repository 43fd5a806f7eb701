// Shared pieces of the object-stream tests: byte strings written to and read
// from memory, and a small registered class to put into streams.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "persist/byte_stream.h"
#include "persist/object_stream.h"
#include "persist/stream_list.h"

namespace tavlin::testing {

using TBytes = std::vector<uint8_t>;

inline TBytes Bytes(std::initializer_list<int> values) {
  TBytes bytes;
  for (int v : values) bytes.push_back(static_cast<uint8_t>(v));
  return bytes;
}

inline TBytes Bytes(const std::string& text) {
  return TBytes(text.begin(), text.end());
}

inline TBytes Concat(std::initializer_list<TBytes> parts) {
  TBytes all;
  for (const TBytes& part : parts) all.insert(all.end(), part.begin(), part.end());
  return all;
}

// Runs `write` against a memory stream and returns the bytes it produced.
template <class F>
TBytes Written(F write) {
  auto memory = std::make_unique<TMemoryStream>();
  TMemoryStream* sink = memory.get();
  TObjectStream stream(std::move(memory), TObjectStream::WriteMode);
  write(stream);
  stream.Close();
  return sink->Bytes();
}

inline std::unique_ptr<TObjectStream> Reader(TBytes bytes, int16_t version = 1067) {
  auto stream = std::make_unique<TObjectStream>(std::make_unique<TMemoryStream>(std::move(bytes)),
                                                TObjectStream::ReadMode);
  stream->Version = version;
  return stream;
}

// A streamable item with an int16 key, registered under an unassigned ID.
class TTestItem : public TStreamObject {
public:
  static constexpr uint16_t ID = 1000;
  TTestItem() = default;
  explicit TTestItem(int16_t key) : Key(key) {}
  void Load(TObjectStream& s) override { Key = s.ReadInt16(); }
  void Store(TObjectStream& s) const override { s.WriteInt16(Key); }
  int16_t Key = 0;
};

// Registered nowhere: its parent's registration does not cover it.
class TUnregisteredItem : public TTestItem {};

inline void RegisterTestClasses() {
  RegisterPersistClasses();
  StreamList().Register<TTestItem>(TTestItem::ID, "TTestItem");
}

}  // namespace tavlin::testing
