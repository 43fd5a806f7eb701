/*
 * Builds a whole HTML page during construction: head, the collection's body and closing tag go to
 * one stream, which is closed last.
 */
#include "interchange/html_writer.h"

#include "document/display_collection.h"
#include "persist/byte_stream.h"
#include "persist/object_stream.h"

namespace tavlin {

THTMLWriter::THTMLWriter(std::unique_ptr<TByteStream> target, const THTMLEquData& data, const std::string& title,
                         TDisplayCollection& collection, TDC& dc)
    : DC(dc), Collection(collection), Out(std::make_unique<TExportStream>(std::move(target))) {
  DC.BeginDraw();
  TDrawEnd end(DC);
  Out->WriteText("<html><head><title>");
  // Cutting before escaping keeps an entity from being split; the escaped title may be longer than
  // the limit.
  Out->WriteText(HTMLEscaped(title.substr(0, MaxHTMLTitle)));
  Out->WriteText("</title></head>");
  Collection.WriteHTMLAll(*Out, DC, data);
  Out->WriteText("</html>");
  Out->Close();
}

THTMLWriter::~THTMLWriter() = default;

}  // namespace tavlin
