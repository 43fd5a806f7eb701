// Feeds arbitrary bytes to the file header reader and then reads objects
// until the data ends: every outcome must be a value or an Exception.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "document/file_header.h"
#include "persist/byte_stream.h"
#include "persist/object_stream.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  static bool registered = (tavlin::RegisterPersistClasses(), true);
  (void)registered;
  std::vector<uint8_t> bytes(data, data + size);
  tavlin::TObjectStream stream(std::make_unique<tavlin::TMemoryStream>(std::move(bytes)),
                               tavlin::TObjectStream::ReadMode);
  try {
    tavlin::ReadFileHeader(stream);
  } catch (const tavlin::Exception&) {
    stream.Version = tavlin::CurrentFileVersion;  // read the rest as objects anyway
  }
  try {
    for (int i = 0; i < 64; ++i) stream.Get();
  } catch (const tavlin::Exception&) {
  }
  return 0;
}
