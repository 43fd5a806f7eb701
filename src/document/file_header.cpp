/*
 * Reads, writes and recognises the start of a file: a version word, a kind word from
 * FirstKindWordVersion on, then the identification with its length before it and a zero byte after
 * it. Reading consumes the header from a stream and throws on a mismatch, while the two Has
 * functions only answer yes or no and do not judge the version.
 */
#include "document/file_header.h"

#include <cstring>

#include "persist/byte_stream.h"

namespace tavlin {

TFileHeader ReadFileHeader(TObjectStream& stream) {
  TFileHeader header;
  header.Version = stream.ReadInt16();
  // Handed to the stream at once, before the version is checked.
  stream.Version = header.Version;
  if (header.Version >= FirstKindWordVersion) header.Kind = stream.ReadInt16();
  // A length other than the identification's is refused before anything
  // else is read: a file of another kind is not read as far as it claims.
  const std::size_t idLength = std::strlen(FileIdentification);
  if (stream.ReadWord() != idLength) throw ObjStrError("File is not a Tavlin file", hcNotTavlinFile);
  std::string id(idLength, '\0');
  stream.Read(id.data(), static_cast<int>(idLength));
  // Steps over the byte that ends the identification, leaving the stream at the content.
  stream.ReadByte();
  if (id != FileIdentification) throw ObjStrError("File is not a Tavlin file", hcNotTavlinFile);
  // Rule files skip the version limits; for other files both limits are themselves accepted.
  if (!header.IsRuleFile()) {
    if (header.Version < OldestFileVersion) throw VersionError("File is an old version");
    if (header.Version > CurrentFileVersion) throw VersionError("This file can't be read by this version of Tavlin");
  }
  return header;
}

void WriteFileHeader(TObjectStream& stream, int16_t kind) {
  stream.WriteInt16(CurrentFileVersion);
  stream.WriteInt16(kind);
  stream.WritePChar(FileIdentification);
}

bool HasFileHeader(std::span<const uint8_t> bytes) {
  // Low byte first: 0x34, 0x12 gives 0x1234. The caller must ensure that at + 1 is in range.
  auto word = [&](std::size_t at) { return static_cast<int16_t>(bytes[at] | bytes[at + 1] << 8); };
  const std::size_t idLength = std::strlen(FileIdentification);
  if (bytes.size() < 2) return false;
  const std::size_t lengthAt = word(0) >= FirstKindWordVersion ? 4 : 2;
  // The size is tested first, which keeps the length word and the comparison below inside the
  // bytes.
  if (bytes.size() < lengthAt + 2 + idLength + 1 || word(lengthAt) != static_cast<int16_t>(idLength)) return false;
  const uint8_t* id = bytes.data() + lengthAt + 2;
  return std::memcmp(id, FileIdentification, idLength) == 0 && id[idLength] == 0;
}

bool FileHasHeader(const std::string& path) {
  try {
    TFileStream file(path, TFileStream::TMode::Read);
    uint8_t start[MaxFileHeaderSize];
    std::size_t got = 0;
    // A read may return less than asked, so it repeats until the buffer is full or the file ends;
    // a short file is judged by what it has.
    while (got < sizeof start) {
      const std::size_t n = file.Read(start + got, sizeof start - got);
      if (n == 0) break;
      got += n;
    }
    return HasFileHeader(std::span<const uint8_t>(start, got));
  } catch (const Exception&) {
    // A file that cannot be opened or read counts as having no header.
    return false;
  }
}

}  // namespace tavlin
