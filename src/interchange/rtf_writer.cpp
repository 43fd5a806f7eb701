/*
 * Writes the whole document in one pass through the constructor; RTFDocument runs that pass over a
 * memory stream and copies out the bytes.
 */
#include "interchange/rtf_writer.h"

#include "document/defaults.h"
#include "document/display_collection.h"
#include "persist/byte_stream.h"
#include "persist/object_stream.h"
#include "styles/rtf_style_sheet.h"
#include "support/dc.h"

namespace tavlin {

// Target is declared before Out in the class, so its pointer is taken before the move empties
// target.
TRTFWriter::TRTFWriter(std::unique_ptr<TByteStream> target, int32_t mode, TDefaults& defaults,
                       TDisplayCollection& collection, TDC& dc)
    : DC(dc),
      Collection(collection),
      Defaults(defaults),
      Target(target.get()),
      Out(std::make_unique<TExportStream>(std::move(target))) {
  DC.BeginDraw();
  TDrawEnd end(DC);
  Out->WriteText("{\\rtf1\\ansi\\ansicpg1252");
  WriteFontTableAndStyleSheet(*Out, *Defaults.Styles);
  Collection.WriteRTF(*Out, DC, mode);
  const char zero = 0;
  Out->WriteText("}");
  Out->WriteChars(&zero, 1);
  Out->Close();
}

TRTFWriter::~TRTFWriter() = default;

std::string RTFDocument(int32_t mode, TDefaults& defaults, TDisplayCollection& collection, TDC& dc) {
  auto memory = std::make_unique<TMemoryStream>();
  // Taken before the move; the pointer stays good while writer lives, since its Out owns the
  // stream.
  TMemoryStream* bytes = memory.get();
  TRTFWriter writer(std::move(memory), mode, defaults, collection, dc);
  return std::string(bytes->Bytes().begin(), bytes->Bytes().end());
}

}  // namespace tavlin
