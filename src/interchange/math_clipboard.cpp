/*
 * Turns a collection into clipboard data in several formats and turns such data back into a
 * collection. Copying lays the objects out once, then builds every format from that layout into
 * one MIME object, which is handed to the system clipboard only when finished. Pasting goes
 * through the formats in order and stops at the first that yields a collection. Defaults is the
 * state the two directions share: copying falls back on the collection's own, while pasting skips
 * RTF and text without it.
 */
#include "interchange/math_clipboard.h"

#include <algorithm>
#include <exception>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include <QBuffer>
#include <QByteArray>
#include <QClipboard>
#include <QImage>
#include <QMimeData>

#include "document/defaults.h"
#include "document/display_collection.h"
#include "document/undo_records.h"
#include "interchange/equation_picture.h"
#include "interchange/private_block.h"
#include "interchange/rtf_reader.h"
#include "interchange/rtf_writer.h"
#include "math/math_obj.h"
#include "support/dc.h"
#include "support/text_codec.h"
#include "text/paragraph.h"

namespace tavlin {

namespace {

QByteArray Bytes(const std::vector<uint8_t>& bytes) {
  return QByteArray(reinterpret_cast<const char*>(bytes.data()), static_cast<qsizetype>(bytes.size()));
}

// The collection must not be empty, because begin is dereferenced whenever the count is not above
// one. Two equations offer RTF, a lone equation does not.
bool OffersRTF(TDisplayCollection& collection) {
  return collection.GetCount() > 1 || dynamic_cast<TParagraphObj*>(*collection.begin()) != nullptr;
}

TMathObj* FirstEquation(TDisplayCollection& collection) {
  for (TObject* item : collection)
    if (auto* equation = dynamic_cast<TMathObj*>(item)) return equation;
  return nullptr;
}

// The equation's bitmap as PNG; empty when it cannot be made.
QByteArray BitmapOf(TMathObj& equation, TDC& dc) {
  int32_t w = 0, h = 0;
  const QImage bitmap = equation.MakeBitmap(dc, w, h);
  QByteArray png;
  QBuffer buffer(&png);
  buffer.open(QIODevice::WriteOnly);
  // Qt refuses to save a null image, so an equation without a bitmap ends here with an empty
  // array.
  if (!bitmap.save(&buffer, "PNG")) return {};
  return png;
}

}  // namespace

TMathClipBoard::TMathClipBoard(QClipboard& clipboard) : Reader(std::make_unique<TRTFReader>()), Clipboard(clipboard) {}

TMathClipBoard::~TMathClipBoard() = default;

std::unique_ptr<QMimeData> TMathClipBoard::MimeData(TDC& dc, TDisplayCollection& collection, int32_t mode) {
  if (collection.GetCount() == 0) return nullptr;
  TDefaults& defaults = Defaults ? *Defaults : collection.GetDefaults();
  // The bracket lasts until the function returns, because the RTF, the metafile and the bitmap all
  // use dc after the layout.
  dc.BeginDraw();
  TDrawEnd end(dc);
  for (TObject* item : collection) static_cast<TDisplayObj*>(item)->Layout(dc);

  auto data = std::make_unique<QMimeData>();
  data->setData(TavlinDataMime, Bytes(WritePrivateBlock(defaults, collection)));
  if (OffersRTF(collection)) {
    std::string rtf = RTFDocument(mode, defaults, collection, dc);
    if (!rtf.empty() && rtf.back() == '\0') rtf.pop_back();
    const QByteArray bytes = QByteArray::fromStdString(rtf);
    data->setData(RTFMime, bytes);
    data->setData(AltRTFMime, bytes);
  }
  if (const std::optional<std::string> text = collection.PlainText()) data->setText(FromWindows1252(*text));
  try {
    const std::vector<uint8_t> metafile = FirstRunMetafile(collection, dc);
    if (!metafile.empty()) data->setData(MetafileMime, Bytes(metafile));
  } catch (const Exception&) {
    // No picture could be made: the other formats still go.
  }
  if (TMathObj* equation = FirstEquation(collection)) {
    const QByteArray png = BitmapOf(*equation, dc);
    if (!png.isEmpty()) data->setData(BitmapMime, png);
  }
  return data;
}

void TMathClipBoard::CopyCollection(TDC& dc, TDisplayCollection& collection, int32_t mode) {
  std::unique_ptr<QMimeData> data = MimeData(dc, collection, mode);
  // The clipboard takes ownership of the data, hence release. Whatever raises in MimeData does so
  // before this call, so the old content stays.
  if (data) Clipboard.setMimeData(data.release());
}

std::unique_ptr<TDisplayCollection> TMathClipBoard::Paste(const QMimeData& data) {
  std::unique_ptr<TDisplayCollection> pasted;
  if (data.hasFormat(TavlinDataMime)) {
    const QByteArray block = data.data(TavlinDataMime);
    pasted = ReadPrivateBlock(std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(block.constData()),
                                                       static_cast<std::size_t>(block.size())));
  }
  for (const char* mime : {RTFMime, AltRTFMime}) {
    // The first MIME type that yields a collection ends the work of the loop; if text/rtf gives
    // none, application/rtf still gets its turn.
    if (pasted || !Defaults || !data.hasFormat(mime)) continue;
    const QByteArray rtf = data.data(mime);
    try {
      // Malformed RTF gives what was read before the fault.
      pasted = Reader->Read(std::string_view(rtf.constData(), static_cast<std::size_t>(rtf.size())), Defaults);
    } catch (const std::exception&) {
      pasted.reset();
    }
  }
  if (pasted) {
    pasted->LinkSections();
    return pasted;
  }
  // Reached when neither the private block nor RTF gave a collection, even if one of them was
  // present but unreadable.
  if (Defaults && data.hasText()) return TextToParagraphs(ToWindows1252(data.text()), *Defaults);
  return nullptr;
}

std::unique_ptr<TDisplayCollection> TMathClipBoard::PasteCollection() {
  const QMimeData* data = Clipboard.mimeData();
  return data ? Paste(*data) : nullptr;
}

bool TMathClipBoard::CanPaste() const {
  const QMimeData* data = Clipboard.mimeData();
  if (!data) return false;
  // Only the offered types are checked and nothing is read, so Paste may still return none after a
  // yes, for example when there is only a metafile, or only text and no Defaults.
  return data->hasText() || data->hasFormat(TavlinDataMime) || data->hasFormat(RTFMime) ||
         data->hasFormat(AltRTFMime) || data->hasFormat(MetafileMime);
}

std::unique_ptr<TDisplayCollection> TextToParagraphs(std::string_view text, const TDefaults& defaults) {
  std::unique_ptr<TDefaults> copy = defaults.Copy();
  auto collection = std::make_unique<TDisplayCollection>(copy.get());
  // The move keeps the address the constructor was given, so the collection goes on using the same
  // defaults and now owns them.
  collection->OwnDefaults = std::move(copy);
  TStyleObj& style = collection->GetDefaults().DefaultStyle();
  int32_t x = 0;
  std::size_t at = 0;
  while (at < text.size()) {
    int32_t feeds = 0;
    // Only line feeds are counted, so CR LF counts once and a lone CR starts a new paragraph
    // without a gap. The count stops at MaxEmptyLines + 1, which limits the gap to MaxEmptyLines
    // lines however long the run is.
    for (; at < text.size() && (text[at] == '\r' || text[at] == '\n'); ++at)
      if (text[at] == '\n') feeds = std::min(feeds + 1, MaxEmptyLines + 1);
    const std::size_t end = std::min(text.find_first_of("\r\n", at), text.size());
    // No character follows only when the text has run out, so trailing line ends make no
    // paragraph. Otherwise the paragraph has at least one character and the loop is sure to
    // advance.
    if (end == at) break;
    // Read afresh in each pass, since the paragraph inserted by the previous pass counts towards
    // it.
    const int32_t bottom = collection->Bottom;
    x = collection->LeftMarginAt(x, bottom);
    const int32_t h = collection->LineHeightAt(x, bottom);
    // For "a", CR LF, CR LF, "b" the second pass counts 2 feeds; with a line height of 300, "b"
    // starts 300 below the bottom. One feed or none puts the paragraph right at the bottom.
    const int32_t y = bottom + std::max(feeds - 1, 0) * h;
    auto paragraph = std::make_unique<TParagraphObj>(x, &style, std::string(text.substr(at, end - at)), y);
    paragraph->Height = static_cast<int16_t>(h);  // a line height, from a 16-bit style metric
    collection->InsertNew(std::move(paragraph), 0, uaNone, TInsertMode::Plain);
    at = end;
  }
  return collection;
}

}  // namespace tavlin
