/*
 * Moves bytes, texts and whole objects through one buffer: Pos is the next byte to take or fill,
 * and Count, used in reading only, is where the loaded bytes end. Read and Write refill and empty
 * the buffer, and the text encodings are built on them. Get and Put hand each object to its
 * class's Load and Store, which can come back here for nested objects. Written data reaches the
 * source when the buffer overflows, the rest on Flush or Close.
 */
#include "persist/object_stream.h"

#include <algorithm>

#include "persist/extended_real.h"

namespace tavlin {

namespace {

const char* const ReadPastEnd = "File error: Read past end of file";

// Counts one level of object nesting for the life of a Get.
class TNestingGuard {
public:
  // A constructor that throws never gets its destructor run, so the count is taken back by hand
  // here. Level 2000 passes; level 2001 throws.
  explicit TNestingGuard(int& depth) : Depth(depth) {
    if (++Depth > TObjectStream::MaxNesting) {
      --Depth;
      throw ObjStrError("File error: Objects are nested too deeply");
    }
  }
  ~TNestingGuard() { --Depth; }
  TNestingGuard(const TNestingGuard&) = delete;
  TNestingGuard& operator=(const TNestingGuard&) = delete;

private:
  int& Depth;
};

}  // namespace

TObjectStream::TObjectStream(std::unique_ptr<TByteStream> source, int16_t mode)
    : Buffer(new uint8_t[BufferSize]), StreamMode(mode), ByteSource(std::move(source)) {}

int TObjectStream::Read(void* buffer, int n) {
  if (n <= 0) return n;
  auto* out = static_cast<uint8_t*>(buffer);
  int delivered = 0;
  while (delivered < n) {
    if (Pos < Count) {
      int chunk = std::min<int>(Count - Pos, n - delivered);
      std::memcpy(out + delivered, Buffer.get() + Pos, chunk);
      Pos = static_cast<uint16_t>(Pos + chunk);
      delivered += chunk;
      continue;
    }
    // Reached only when the buffer is used up, so no unread byte is overwritten. A short read is
    // fine, as the loop asks again; zero bytes means the end.
    std::size_t got = ByteSource->Read(Buffer.get(), BufferSize);
    Count = static_cast<uint16_t>(got);
    Pos = 0;
    if (got == 0) throw ObjStrError(ReadPastEnd);
  }
  return n;
}

int TObjectStream::Write(const void* buffer, int n) {
  const auto* in = static_cast<const uint8_t*>(buffer);
  int taken = 0;
  while (taken < n) {
    // A full buffer is written out only when another byte arrives, so Pos may rest at 4096 between
    // calls.
    if (Pos == BufferSize) {
      ByteSource->Write(Buffer.get(), BufferSize);
      Pos = 0;
      continue;
    }
    int chunk = std::min<int>(n - taken, BufferSize - Pos);
    std::memcpy(Buffer.get() + Pos, in + taken, chunk);
    Pos = static_cast<uint16_t>(Pos + chunk);
    taken += chunk;
  }
  return n;
}

// Moves the unread tail to the front and refills behind it: with 6 bytes left and 20 wanted,
// reading goes on at offset 6 until Count reaches 20 or more. This overwrites what an earlier
// TFields points at, hence its fields must be decoded first.
void TObjectStream::Gather(int n) {
  if (n > BufferSize) throw Exception("TObjectStream.Fields - More than a buffer of fields");
  const int kept = Count - Pos;
  std::memmove(Buffer.get(), Buffer.get() + Pos, static_cast<std::size_t>(kept));
  Pos = 0;
  Count = static_cast<uint16_t>(kept);
  while (Count < n) {
    const std::size_t got = ByteSource->Read(Buffer.get() + Count, static_cast<std::size_t>(BufferSize - Count));
    if (got == 0) throw ObjStrError(ReadPastEnd);
    Count = static_cast<uint16_t>(Count + got);
  }
}

void TObjectStream::Flush() {
  if (StreamMode == WriteMode && Pos > 0) ByteSource->Write(Buffer.get(), Pos);
  Pos = 0;
}

void TObjectStream::Close() {
  Flush();
  ByteSource->Finish();
}

long double TObjectStream::ReadExtended() {
  TExtendedBytes bytes;
  Read(bytes.data(), static_cast<int>(bytes.size()));
  return ExtendedFromBytes(bytes);
}

void TObjectStream::WriteExtended(long double value) {
  const TExtendedBytes bytes = ExtendedToBytes(value);
  Write(bytes.data(), static_cast<int>(bytes.size()));
}

std::string TObjectStream::ReadPChar() {
  uint16_t length = ReadWord();
  std::string s = StrNewSize(nullptr, length);
  // One more than the text, so that the terminator is taken off the stream too and the next read
  // starts at the right byte.
  s.resize(length + 1);
  Read(s.data(), length + 1);
  // The stored terminator is not trusted: the text ends at the first zero.
  s.resize(std::min<std::size_t>(length, s.find('\0')));
  return s;
}

void TObjectStream::WritePChar(std::string_view s) {
  // Cut at the first zero, where ReadPChar would end the text anyway; without a zero, find gives
  // npos and min keeps the whole size.
  s = s.substr(0, std::min(s.size(), s.find('\0')));
  if (s.size() > MaxPCharLength)
    throw Exception("TObjectStream.WritePChar - Text of " + std::to_string(s.size()) +
                    " characters is longer than the 65534 a file can hold");
  WriteWord(static_cast<uint16_t>(s.size()));
  Write(s.data(), static_cast<int>(s.size()));
  WriteByte(0);
}

std::string TObjectStream::ReadStr() {
  uint8_t length = ReadByte();
  std::string s(length, '\0');
  Read(s.data(), length);
  return s;
}

void TObjectStream::WriteStr(std::string_view s) {
  if (s.size() > MaxShortString)
    throw Exception("TObjectStream.WriteStr - Text of " + std::to_string(s.size()) + " characters is longer than 255");
  WriteByte(static_cast<uint8_t>(s.size()));
  Write(s.data(), static_cast<int>(s.size()));
}

std::unique_ptr<TStreamObject> TObjectStream::Get() {
  uint16_t id = ReadWord();
  if (id == 0) return nullptr;
  const TStreamClass* registered = StreamList().ClassOf(id);
  if (!registered) throw Exception("TObjectStream.Get registration error");
  TNestingGuard guard(Nesting);
  std::unique_ptr<TStreamObject> object = registered->Make();
  object->Load(*this);
  return object;
}

void TObjectStream::Put(const TStreamObject* object) {
  if (!object) {
    WriteWord(0);
    return;
  }
  // Looks up the dynamic class before anything is written, so an unregistered class leaves no
  // stray ID behind.
  uint16_t id = StreamList().IDOf(typeid(*object));
  if (id == 0) throw Exception("TObjectStream.Put registration error");
  WriteWord(id);
  object->Store(*this);
}

void TObjectStream::WrongClass(const TStreamObject& found, const std::type_info& expected) {
  throw ObjStrError("TObjectStream.Get - Found " + StreamList().NameOf(typeid(found)) + " where " +
                    StreamList().NameOf(expected) + " was expected");
}

void TObjectStream::MissingObject(const std::type_info& expected) {
  throw ObjStrError("TObjectStream.Get - Missing " + StreamList().NameOf(expected));
}

void TExportStream::WriteChars(const char* buffer, std::size_t n) {
  Write(buffer, static_cast<int>(n));
}

// The capacity allows for a terminator as well; the size stays that of the copied text, so callers
// must resize before writing into the reserved room.
std::string StrNewSize(const char* s, std::size_t n) {
  std::string copy = s ? s : "";
  copy.reserve(copy.size() + n + 1);
  return copy;
}

}  // namespace tavlin
