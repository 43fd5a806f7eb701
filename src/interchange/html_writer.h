// The HTML writer: a page for browsers from a display collection, each
// equation shown by an image of its own beside the page.
//
// The page is "<html><head><title>", the title, "</title></head>", the body
// that the collection writes ("<body>", each object's HTML, "</body>"),
// then "</html>", with no line breaks added between the tags. Paragraphs
// write their text escaped; equation n writes a PNG under
// EquationImageFile(ImageFile, n) and an image tag whose alt text is the
// equation in the text notation, so the page reads without its images.
//
// What holds: the title is escaped and cut to 255 characters; the writer
// does all its work in its constructor and makes the page final only once
// it is complete. Each image is written whole before the page refers to
// it; a writer that fails raises and leaves the old page as it was.
#pragma once

#include <memory>
#include <string>

#include "display/display_obj.h"

namespace tavlin {

class TByteStream;
class TDisplayCollection;
class TExportStream;

// The most characters of a page title.
inline constexpr std::size_t MaxHTMLTitle = 255;

class THTMLWriter {
public:
  // data.ImageFile names the images (numbered per equation) and must stand
  // in the page's folder.
  THTMLWriter(std::unique_ptr<TByteStream> target, const THTMLEquData& data, const std::string& title,
              TDisplayCollection& collection, TDC& dc);
  ~THTMLWriter();
  THTMLWriter(const THTMLWriter&) = delete;
  THTMLWriter& operator=(const THTMLWriter&) = delete;

  TDC& DC;
  TDisplayCollection& Collection;
  std::unique_ptr<TExportStream> Out;
};

}  // namespace tavlin
