#include <memory>
#include <string>

#include "app/command_line.h"
#include "document/file_header.h"
#include "persist/byte_stream.h"
#include "persist/object_stream.h"

namespace tavlin {

int InfoCommand(std::string_view path, std::ostream& out, std::ostream& err) {
  std::string file(path);
  try {
    TObjectStream stream(std::make_unique<TFileStream>(file, TFileStream::TMode::Read), TObjectStream::ReadMode);
    TFileHeader header = ReadFileHeader(stream);
    out << "file: " << file << "\n";
    out << "kind: " << (header.IsRuleFile() ? "rule file" : "document") << " (" << header.Kind << ")\n";
    out << "version: " << header.Version << "\n";
    return 0;
  } catch (const Exception& e) {
    err << file << ": " << e.what() << "\n";
    return 2;
  }
}

}  // namespace tavlin
