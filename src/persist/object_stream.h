// The object stream: buffered little-endian reading and writing of the
// primitive encodings and of whole objects, over a file or a memory buffer.
//
// All transfers go through one 4096-byte buffer. Objects travel as a 16-bit
// stream ID (0 for nil) followed by the class's record. `Version` is the
// version word of the data being read; loaders compare it with their
// thresholds, writers always produce the current layout. `Context` is what
// the records being read resolve their stored numbers against; it belongs
// to the stream, so that any number of streams can read at once and
// nothing of one read is left for the next.
//
// A writing stream must be closed with `Close`, which flushes the buffer and
// makes the underlying file final; destroying an unclosed stream abandons
// what was written, so an exception in the middle of a save never leaves a
// half-written file in place of a good one.
#pragma once

#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <typeinfo>

#include "persist/byte_stream.h"
#include "persist/errors.h"
#include "persist/stream_list.h"

namespace tavlin {

class TMathObjList;
class TStyleList;

// What loaders of the higher layers read from the stream besides its bytes.
// The stream does not own them; whoever sets a field keeps the object alive
// while the stream reads with it.
struct TLoadContext {
  // The sheet that stored style numbers name: the document's, once its
  // defaults (or the sheet of an older file) have been read.
  TStyleList* StyleSheet = nullptr;
  // The object list of the rule file being read, through which stored
  // notation versions are translated; none outside of a rule file.
  TMathObjList* FileObjList = nullptr;
};

class TObjectStream {
public:
  static constexpr int BufferSize = 4096;
  static constexpr int16_t ReadMode = 0;
  static constexpr int16_t WriteMode = -1;
  // Nesting of objects within objects that a reader accepts; deeper data is
  // a damaged or hostile file, not something to recurse into.
  static constexpr int MaxNesting = 2000;
  static constexpr std::size_t MaxPCharLength = 65534;
  static constexpr std::size_t MaxShortString = 255;

  TObjectStream(std::unique_ptr<TByteStream> source, int16_t mode);
  virtual ~TObjectStream() = default;
  TObjectStream(const TObjectStream&) = delete;
  TObjectStream& operator=(const TObjectStream&) = delete;

  int Read(void* buffer, int n);
  int Write(const void* buffer, int n);
  void Flush();
  // Flushes and makes the source final (a file replaces its target).
  void Close();

  int16_t Mode() const { return StreamMode; }
  int16_t Version = 0;
  // Folder against which stored relative paths are resolved; empty means
  // the current directory. Set on a stream being written, file names are
  // stored relative to it.
  std::string BaseFolder;
  TLoadContext Context;

  template <class T>
  T ReadValue() {
    static_assert(std::is_integral_v<T> || std::is_floating_point_v<T>);
    std::array<uint8_t, sizeof(T)> bytes;
    if (Count - Pos >= static_cast<int>(sizeof(T))) {  // the common case: no refill
      std::memcpy(bytes.data(), Buffer.get() + Pos, sizeof(T));
      Pos = static_cast<uint16_t>(Pos + sizeof(T));
    } else {
      Read(bytes.data(), sizeof(T));
    }
    return FromLittleEndian<T>(bytes);
  }
  template <class T>
  void WriteValue(T value) {
    static_assert(std::is_integral_v<T> || std::is_floating_point_v<T>);
    auto bytes = ToLittleEndian(value);
    if (BufferSize - Pos >= static_cast<int>(sizeof(T))) {
      std::memcpy(Buffer.get() + Pos, bytes.data(), sizeof(T));
      Pos = static_cast<uint16_t>(Pos + sizeof(T));
    } else {
      Write(bytes.data(), sizeof(T));
    }
  }

  // A run of fixed-width fields read in one piece: Fields(n) takes the next
  // n bytes off the stream (a stream that holds fewer is read past its end,
  // as field by field), and Next decodes them in order, before anything
  // else is read from the stream.
  class TFields {
  public:
    template <class T>
    T Next() {
      std::array<uint8_t, sizeof(T)> bytes;
      std::memcpy(bytes.data(), At, sizeof(T));
      At += sizeof(T);
      return FromLittleEndian<T>(bytes);
    }

  private:
    friend class TObjectStream;
    explicit TFields(const uint8_t* at) : At(at) {}
    const uint8_t* At;
  };
  TFields Fields(int n) {
    if (Count - Pos < n) [[unlikely]]
      Gather(n);
    const uint8_t* at = Buffer.get() + Pos;
    Pos = static_cast<uint16_t>(Pos + n);
    return TFields(at);
  }

  uint8_t ReadByte() { return ReadValue<uint8_t>(); }
  bool ReadBool() { return ReadByte() != 0; }
  uint16_t ReadWord() { return ReadValue<uint16_t>(); }
  int16_t ReadInt16() { return ReadValue<int16_t>(); }
  int32_t ReadInt32() { return ReadValue<int32_t>(); }
  void WriteByte(uint8_t v) { WriteValue(v); }
  void WriteBool(bool v) { WriteValue<uint8_t>(v ? 1 : 0); }
  void WriteWord(uint16_t v) { WriteValue(v); }
  void WriteInt16(int16_t v) { WriteValue(v); }
  void WriteInt32(int32_t v) { WriteValue(v); }

  // The 10-byte extended real (persist/extended_real.h), bit for bit.
  long double ReadExtended();
  void WriteExtended(long double value);

  // Zero-terminated string: 16-bit length N, N characters, a zero byte. The
  // result always ends at the first zero, whatever the stored terminator.
  std::string ReadPChar();
  void WritePChar(std::string_view s);

  // Short string: a length byte and that many characters.
  std::string ReadStr();
  void WriteStr(std::string_view s);

  // Reads one object; nullptr for nil.
  std::unique_ptr<TStreamObject> Get();
  // Reads one object that must be a T (or nil); anything else is a
  // file-format error.
  template <class T>
  std::unique_ptr<T> Get() {
    std::unique_ptr<TStreamObject> object = Get();
    if (!object) return nullptr;
    if (T* typed = ClassCast<T>(object.get())) {
      object.release();
      return std::unique_ptr<T>(typed);
    }
    WrongClass(*object, typeid(T));
  }
  // As Get<T>, but nil is a file-format error too.
  template <class T>
  std::unique_ptr<T> GetRequired() {
    std::unique_ptr<T> object = Get<T>();
    if (!object) MissingObject(typeid(T));
    return object;
  }
  void Put(const TStreamObject* object);

protected:
  TByteStream& Source() { return *ByteSource; }

private:
  // The unsigned integer that holds a value's bytes.
  template <class T>
  using TRawBits = std::make_unsigned_t<
      std::conditional_t<std::is_floating_point_v<T>, std::conditional_t<sizeof(T) == 4, int32_t, int64_t>, T>>;

  template <class T>
  static T FromLittleEndian(const std::array<uint8_t, sizeof(T)>& bytes) {
    using U = TRawBits<T>;
    U raw = 0;
    for (std::size_t i = 0; i < sizeof(T); ++i) raw |= static_cast<U>(static_cast<U>(bytes[i]) << (8 * i));
    return std::bit_cast<T>(raw);
  }
  template <class T>
  static std::array<uint8_t, sizeof(T)> ToLittleEndian(T value) {
    using U = TRawBits<T>;
    U raw = std::bit_cast<U>(value);
    std::array<uint8_t, sizeof(T)> bytes;
    for (std::size_t i = 0; i < sizeof(T); ++i) bytes[i] = static_cast<uint8_t>(raw >> (8 * i));
    return bytes;
  }

  // Makes the next n bytes (at most BufferSize) lie together in the buffer.
  void Gather(int n);
  [[noreturn]] static void WrongClass(const TStreamObject& found, const std::type_info& expected);
  [[noreturn]] static void MissingObject(const std::type_info& expected);

  uint16_t Pos = 0;
  uint16_t Count = 0;
  std::unique_ptr<uint8_t[]> Buffer;
  int16_t StreamMode;
  std::unique_ptr<TByteStream> ByteSource;
  int Nesting = 0;
};

// Gives the stream's context back as it was when the scope began, on every
// way out; Keep makes the changes made since then stay.
class TLoadContextScope {
public:
  explicit TLoadContextScope(TObjectStream& stream) : Stream(&stream), Saved(stream.Context) {}
  ~TLoadContextScope() {
    if (Stream) Stream->Context = Saved;
  }
  TLoadContextScope(const TLoadContextScope&) = delete;
  TLoadContextScope& operator=(const TLoadContextScope&) = delete;
  void Keep() { Stream = nullptr; }

private:
  TObjectStream* Stream;
  TLoadContext Saved;
};

// The same buffered writer for exporters, which write plain characters.
class TExportStream : public TObjectStream {
public:
  explicit TExportStream(std::unique_ptr<TByteStream> source, int16_t mode = WriteMode)
      : TObjectStream(std::move(source), mode) {}

  void WriteText(std::string_view s) { WriteChars(s.data(), s.size()); }
  void WriteShortText(std::string_view s) { WriteChars(s.data(), s.size()); }
  void WriteChars(const char* buffer, std::size_t n);
};

// A copy of `s` (empty for nullptr) with room reserved for n more
// characters.
std::string StrNewSize(const char* s, std::size_t n);

}  // namespace tavlin
