/*
 * Sends a collection's text through an export stream during construction.
 */
#include "interchange/txt_writer.h"

#include "document/display_collection.h"
#include "persist/byte_stream.h"
#include "persist/object_stream.h"

namespace tavlin {

TTXTWriter::TTXTWriter(std::unique_ptr<TByteStream> target, TDisplayCollection& collection)
    : Out(std::make_unique<TExportStream>(std::move(target))) {
  collection.WriteTextAll(*Out);
  Out->Close();
}

// Defined here because destroying Out needs the complete TExportStream, which the header only
// declares.
TTXTWriter::~TTXTWriter() = default;

}  // namespace tavlin
