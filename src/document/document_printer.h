// Printing a document into files: a PDF of all its pages, or one image per
// page. Each page is painted as the printer paints it: the page's band of
// the document, from the top of its paper, on a sheet of the page's own
// size and orientation, with the options of picture export.
//
// The document must be laid out for a surface first (Attach); printing
// paginates it through the page preview and puts its preview mode back
// afterwards. A file that cannot be written raises an Exception naming it
// and leaves the document as it was.
#pragma once

#include <QString>

namespace tavlin {

class TDocCollection;

// The resolution of page images unless asked otherwise.
inline constexpr int DefaultImageDpi = 96;

// Writes every page into one PDF file; returns the page count.
int PrintToPdf(TDocCollection& doc, const QString& path);

// Writes page n (from 1) as a PNG to pathPattern with "%1" replaced by n;
// returns the page count.
int PrintToImages(TDocCollection& doc, const QString& pathPattern, int dotsPerInch = DefaultImageDpi);

}  // namespace tavlin
