#include "document/file_header.h"

namespace tavlin {

TFileHeader ReadFileHeader(TObjectStream& stream) {
  TFileHeader header;
  header.Version = stream.ReadInt16();
  stream.Version = header.Version;
  if (header.Version >= FirstKindWordVersion) header.Kind = stream.ReadInt16();
  if (stream.ReadPChar() != FileIdentification) throw ObjStrError("File is not a Tavlin file", hcNotTavlinFile);
  if (!header.IsRuleFile()) {
    if (header.Version < OldestFileVersion) throw VersionError("File is an old version");
    if (header.Version > CurrentFileVersion)
      throw VersionError("This file can't be read by this version of Tavlin");
  }
  return header;
}

void WriteFileHeader(TObjectStream& stream, int16_t kind) {
  stream.WriteInt16(CurrentFileVersion);
  stream.WriteInt16(kind);
  stream.WritePChar(FileIdentification);
}

}  // namespace tavlin
