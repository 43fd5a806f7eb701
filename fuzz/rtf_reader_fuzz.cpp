// Feeds arbitrary bytes to the RTF reader, as a paste or an import would:
// every outcome must be a document read so far, the reader's error, or an
// Exception, and no line height of what was read may be 0 or less.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "document/defaults.h"
#include "document/display_collection.h"
#include "document/document_run.h"
#include "interchange/rtf_reader.h"
#include "text/paragraph.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  static tavlin::TDocumentRun run;
  static tavlin::TDefaults defaults;
  tavlin::TRTFReader reader;
  try {
    const std::unique_ptr<tavlin::TDisplayCollection> read =
        reader.Read(std::string_view(reinterpret_cast<const char*>(data), size), &defaults);
    if (read->DefaultLineHeight() < 1) std::abort();
    for (tavlin::TObject* item : *read)
      if (auto* paragraph = dynamic_cast<tavlin::TParagraphObj*>(item); paragraph && paragraph->LineHeight() < 1)
        std::abort();
  } catch (const tavlin::Exception&) {
  }
  return 0;
}
