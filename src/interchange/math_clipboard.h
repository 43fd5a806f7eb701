// The clipboard: cut and copy put the selected part of a document (a
// display collection the editor builds) on the system clipboard in several
// formats at once, and paste takes the richest one there.
//
// Formats, as MIME types of Qt's clipboard:
//   application/x-tavlin-data   the private block (interchange/private_block.h)
//   text/rtf, application/rtf   the whole RTF document (without the zero
//                               byte), when the collection holds more than
//                               one object or a lone paragraph
//   text/plain                  the plain text (CR LF between paragraphs,
//                               empty lines for gaps), when it has
//                               paragraphs
//   image/x-emf                 the metafile of the first run of equations
//                               (a blank picture when there is none)
//   image/png                   the first equation's bitmap, when it has one
// So one equation gives the private block, the metafile and the bitmap;
// paragraphs the private block, RTF, text and the metafile.
//
// Paste tries the private block, then RTF, then text; a metafile or a
// bitmap pastes nothing. A private block that does not read (from another
// program, another version, cut short) offers nothing, and the next format
// is tried. RTF and text need Defaults (the active document's); the RTF
// and private results have every object linked to its section.
//
// What holds: the clipboard is set once, with every format complete, or
// not at all; a paste never raises for what it finds on the clipboard.
#pragma once

#include <cstdint>
#include <memory>
#include <string_view>

class QClipboard;
class QMimeData;

namespace tavlin {

class TDC;
class TDefaults;
class TDisplayCollection;
class TRTFReader;

inline constexpr char TavlinDataMime[] = "application/x-tavlin-data";
inline constexpr char RTFMime[] = "text/rtf";
inline constexpr char AltRTFMime[] = "application/rtf";
inline constexpr char MetafileMime[] = "image/x-emf";
inline constexpr char BitmapMime[] = "image/png";

class TMathClipBoard {
public:
  explicit TMathClipBoard(QClipboard& clipboard);
  ~TMathClipBoard();
  TMathClipBoard(const TMathClipBoard&) = delete;
  TMathClipBoard& operator=(const TMathClipBoard&) = delete;

  // Lays every object out on dc (which must be able to measure) and puts
  // the formats of the collection on the clipboard; nothing for an empty
  // collection. mode goes to the objects' RTF. Raises when a format that
  // is always offered cannot be made, leaving the clipboard as it was.
  void CopyCollection(TDC& dc, TDisplayCollection& collection, int32_t mode);
  // A new collection of the richest format on the clipboard, or none.
  std::unique_ptr<TDisplayCollection> PasteCollection();
  // Whether the clipboard holds the private block, RTF, text or a
  // metafile.
  bool CanPaste() const;

  // The formats of CopyCollection and the paste of PasteCollection on MIME
  // data of their own.
  std::unique_ptr<QMimeData> MimeData(TDC& dc, TDisplayCollection& collection, int32_t mode);
  std::unique_ptr<TDisplayCollection> Paste(const QMimeData& data);

  std::unique_ptr<TRTFReader> Reader;
  // The active document's defaults, or none: copied with the collection
  // (the collection's own when none) and given to pasted RTF and text.
  TDefaults* Defaults = nullptr;

private:
  QClipboard& Clipboard;
};

// The paragraphs of text (Windows-1252), one a line in the default style
// of a copy of defaults, which the collection owns: a run of line ends
// with n line feeds leaves n - 1 empty lines above the next paragraph; a
// run without characters makes no paragraph.
std::unique_ptr<TDisplayCollection> TextToParagraphs(std::string_view text, const TDefaults& defaults);

}  // namespace tavlin
