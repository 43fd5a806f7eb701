// The header shared by document files (.equ) and rule files (.rul): a
// version word, a kind word (from version 1052 on), and the identification
// string, checked before any object is read.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "persist/errors.h"
#include "persist/object_stream.h"

namespace tavlin {

inline constexpr int16_t CurrentFileVersion = 1067;
inline constexpr int16_t OldestFileVersion = 1042;
inline constexpr int16_t FirstKindWordVersion = 1052;
inline constexpr int16_t DocumentFileKind = 1;
inline constexpr int16_t RuleFileKind = 4;
inline constexpr const char* FileIdentification = "Orbeck Software - Tavlin Version 1";
inline constexpr int32_t hcNotTavlinFile = 6410;

// A version the reader refuses; help context 0.
class VersionError : public Exception {
public:
  using Exception::Exception;
};

struct TFileHeader {
  int16_t Version = 0;
  int16_t Kind = DocumentFileKind;

  bool IsRuleFile() const { return Kind == RuleFileKind; }
};

// Reads the header, stores the version word in the stream's Version and
// checks what can be checked before the body: the identification string
// (ObjStrError "File is not a Tavlin file") and, for documents, the version
// range (VersionError). Rule files are not range-checked.
TFileHeader ReadFileHeader(TObjectStream& stream);

// Writes the current header for a document or rule file.
void WriteFileHeader(TObjectStream& stream, int16_t kind);

// The most bytes a header takes: version, kind, length, identification
// and its zero.
inline constexpr std::size_t MaxFileHeaderSize = 41;

// Whether bytes begin as a document or rule file does (a version word, a
// kind word from FirstKindWordVersion on, the identification string),
// whatever the version.
bool HasFileHeader(std::span<const uint8_t> bytes);
// The same for the file at path; false when it cannot be read.
bool FileHasHeader(const std::string& path);

}  // namespace tavlin
