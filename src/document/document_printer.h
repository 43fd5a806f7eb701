// Printing a document into files: a PDF of all its pages, or one image per
// page. Each page is painted as the printer paints it: the page's band of
// the document, from the top of its paper, on a sheet of the page's own
// size and orientation, with the options of picture export.
//
// The document must be laid out for a surface first (Attach); printing
// paginates it through the page preview and puts its preview mode back
// afterwards. Every file is written through a temporary file beside it
// (support/save_device.h) and replaces the old one only when it is whole; a
// file that cannot be written raises an Exception naming it and leaves the
// old files and the document as they were.
#pragma once

#include <QString>

class QPagedPaintDevice;

namespace tavlin {

class TDocCollection;

// The resolution of page images unless asked otherwise.
inline constexpr int DefaultImageDpi = 96;

// Paints the pages first to last (counted from 1; the range is cut to the
// document's pages) on a paged device the caller set up, a printer: each
// page on a sheet of its own size and orientation. Returns the pages
// painted. Raises an Exception naming name when the device refuses.
int PrintPages(TDocCollection& doc, QPagedPaintDevice& device, int first, int last, const QString& name);
// Writes every page into one PDF file; returns the page count.
int PrintToPdf(TDocCollection& doc, const QString& path);

// The name of page n's image: path with "-n" before its extension
// (out.png, page 2: out-2.png).
QString PageImagePath(const QString& path, int page);

// Writes each page as a PNG to its PageImagePath; returns the page count.
// The pages replace their old files together, once all are written.
int PrintToImages(TDocCollection& doc, const QString& path, int dotsPerInch = DefaultImageDpi);

}  // namespace tavlin
