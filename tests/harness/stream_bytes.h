// Byte strings for the tests of stored records and exports: fixtures built
// piece by piece as the object stream stores them, what a write puts on a
// memory stream, and streams that read given bytes.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "persist/byte_stream.h"
#include "persist/object_stream.h"

namespace tavlin::test {

using TBytes = std::vector<uint8_t>;

// The file version that the program writes.
inline constexpr int16_t CurrentVersion = 1067;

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

inline void Append(TBytes& bytes, const TBytes& piece) {
  bytes.insert(bytes.end(), piece.begin(), piece.end());
}

// The pieces of a record, little-endian as the stream writes them: a 16-bit
// number (WriteInt16, WriteWord), a 32-bit one (WriteInt32), a PChar (a
// 16-bit length, the characters, a 0) and a Str (an 8-bit length and the
// characters).
inline TBytes Int16(int64_t v) {
  return Bytes({static_cast<int>(v & 0xFF), static_cast<int>((v >> 8) & 0xFF)});
}
inline TBytes Int32(int64_t v) {
  return Concat({Int16(v), Int16(v >> 16)});
}
inline TBytes PChar(const std::string& text) {
  return Concat({Int16(static_cast<int64_t>(text.size())), Bytes(text), Bytes({0})});
}
inline TBytes Str(const std::string& text) {
  return Concat({Bytes({static_cast<int>(text.size())}), Bytes(text)});
}

// The bytes that `write` puts on an object stream.
template <class F>
TBytes Written(F write) {
  auto memory = std::make_unique<TMemoryStream>();
  TMemoryStream* sink = memory.get();
  TObjectStream stream(std::move(memory), TObjectStream::WriteMode);
  write(stream);
  stream.Close();
  return sink->Bytes();
}

// The characters that `write` puts on an export stream.
template <class F>
std::string ExportedText(F write) {
  auto memory = std::make_unique<TMemoryStream>();
  TMemoryStream* sink = memory.get();
  TExportStream stream(std::move(memory));
  write(stream);
  stream.Close();
  return std::string(sink->Bytes().begin(), sink->Bytes().end());
}

// A stream that reads the bytes as data of the given file version, its
// style numbers naming the styles of sheet.
inline std::unique_ptr<TObjectStream> Reader(TBytes bytes, int16_t version = CurrentVersion,
                                             TStyleList* sheet = nullptr) {
  auto stream =
      std::make_unique<TObjectStream>(std::make_unique<TMemoryStream>(std::move(bytes)), TObjectStream::ReadMode);
  stream->Version = version;
  stream->Context.StyleSheet = sheet;
  return stream;
}

}  // namespace tavlin::test
