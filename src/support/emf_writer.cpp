/*
 * Builds an enhanced metafile in memory as a run of little-endian records in one byte vector.
 * Begin opens a record and End pads it, fills in its size and counts it; Record does both for
 * records made of plain 32-bit values. The constructor writes the header with zeros for the
 * totals, which are known only when Finish has added the closing record and patches them in. The
 * Create methods number their objects from one counter, and SelectObject refers to those numbers.
 */
#include "support/emf_writer.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include "persist/errors.h"
#include "support/number_utils.h"

namespace tavlin {

namespace {

constexpr uint32_t EmfVersion = 0x00010000;
// The reference device is ten inches square.
constexpr int32_t ReferenceInches = 10;
// Includes the terminating zero. The 92 bytes of LogFontSize are five 32-bit fields (20), eight
// flag bytes (8) and 32 name units of two bytes (64).
constexpr std::size_t FaceNameUnits = 32;
// A LOGFONTW followed by the zeroed full name, style, version, style size,
// match, reserved, vendor, culture and PANOSE of a LogFontPanose: the form
// in which the platform itself records fonts.
constexpr std::size_t LogFontSize = 92;
constexpr std::size_t LogFontPanoseSize = 320;
constexpr uint32_t GraphicsModeCompatible = 1;
constexpr uint32_t BrushSolid = 0;

// Header fields patched by Finish.
constexpr std::size_t HeaderBytesAt = 48;
// These offsets count from the start of the metafile, where the header lies: record head 8, bounds
// 16, frame 16, signature 4 and version 4 put the byte count at 48. A field added before them in
// the constructor would shift all three.
constexpr std::size_t HeaderRecordsAt = 52;
constexpr std::size_t HeaderHandlesAt = 56;

// Hundredths of a millimetre to pixels: 5000 at 96 pixels an inch is 188.98, rounded to 189. The
// product is formed in long double, as it could overflow 32 bits.
int32_t DevicePixels(int32_t hundredthsMm, int ppi) {
  return RoundToInt32(static_cast<long double>(hundredthsMm) * ppi / 2540);
}

}  // namespace

TEmfWriter::TEmfWriter(const TLRect& frame, QSize pixelsPerInch) {
  const int ppiX = pixelsPerInch.width() > 0 ? pixelsPerInch.width() : 96;
  const int ppiY = pixelsPerInch.height() > 0 ? pixelsPerInch.height() : 96;
  Begin(EmrHeader);
  // Bounds in device pixels and frame in hundredths of a millimetre, both
  // inclusive.
  const int32_t left = DevicePixels(frame.Left, ppiX);
  const int32_t top = DevicePixels(frame.Top, ppiY);
  // The last pixel is one before the edge: 0 to 189 becomes 0 to 188. The maximum keeps an empty
  // frame at one pixel instead of a right edge left of the left one.
  for (int32_t v : {left, top, std::max(left, DevicePixels(frame.Right, ppiX) - 1),
                    std::max(top, DevicePixels(frame.Bottom, ppiY) - 1)})
    Put32(static_cast<uint32_t>(v));
  for (int32_t v : {frame.Left, frame.Top, frame.Right, frame.Bottom}) Put32(static_cast<uint32_t>(v));
  Put32(EmfSignature);
  Put32(EmfVersion);
  Put32(0);  // bytes
  Put32(0);  // records
  Put32(0);  // handles and reserved
  Put32(0);  // description: none
  Put32(0);
  Put32(0);  // palette entries
  // Readers get the density from the device's size in pixels and in millimetres. Ten inches make a
  // whole 254 millimetres, where one inch would be 25.4; at 96 pixels an inch the device is 960
  // pixels wide.
  Put32(static_cast<uint32_t>(ppiX * ReferenceInches));
  Put32(static_cast<uint32_t>(ppiY * ReferenceInches));
  Put32(LogicalUnitsPerInch * ReferenceInches / 10);  // millimetres
  Put32(LogicalUnitsPerInch * ReferenceInches / 10);
  Put32(0);  // pixel format: none
  Put32(0);
  Put32(0);                                            // not OpenGL
  Put32(LogicalUnitsPerInch * ReferenceInches * 100);  // micrometres
  Put32(LogicalUnitsPerInch * ReferenceInches * 100);
  End();
}

// Shifting the bytes out gives the same order on any host.
void TEmfWriter::Put32(uint32_t v) {
  const uint8_t bytes[4] = {uint8_t(v), uint8_t(v >> 8), uint8_t(v >> 16), uint8_t(v >> 24)};
  Bytes.insert(Bytes.end(), bytes, bytes + 4);
}

void TEmfWriter::PutBytes(const void* data, std::size_t n) {
  const auto* p = static_cast<const uint8_t*>(data);
  Bytes.insert(Bytes.end(), p, p + n);
}

// Exactly `units` UTF-16 code units: the text cut or padded with zeros.
void TEmfWriter::PutUtf16(const QString& text, std::size_t units) {
  for (std::size_t i = 0; i < units; ++i) {
    const char16_t c = i < static_cast<std::size_t>(text.size()) ? text[static_cast<qsizetype>(i)].unicode() : 0;
    Bytes.push_back(uint8_t(c));
    Bytes.push_back(uint8_t(c >> 8));
  }
}

// Overwrites bytes already written; at counts from the start of the metafile, and at + 4 must not
// pass its end.
void TEmfWriter::Patch32(std::size_t at, uint32_t v) {
  for (int i = 0; i < 4; ++i) Bytes[at + i] = uint8_t(v >> (8 * i));
}

// RecordStart holds one open record, so records cannot nest: whatever writes a record of its own,
// such as creating an object, must happen before Begin. The second value is a placeholder for the
// size that End fills in.
void TEmfWriter::Begin(uint32_t type) {
  if (Finished) throw Exception("TEmfWriter.Begin - Metafile already finished");
  RecordStart = Bytes.size();
  Put32(type);
  Put32(0);
}

void TEmfWriter::End() {
  while (Bytes.size() % 4 != 0) Bytes.push_back(0);
  // The size covers the 8-byte head and the padding, so a record without values has size 8 and the
  // next record starts on a multiple of four.
  Patch32(RecordStart + 4, static_cast<uint32_t>(Bytes.size() - RecordStart));
  ++Records;
}

void TEmfWriter::Record(uint32_t type, std::initializer_list<int32_t> values) {
  Begin(type);
  for (int32_t v : values) Put32(static_cast<uint32_t>(v));
  End();
}

// The header counts handles in 16 bits.
uint32_t TEmfWriter::NewHandle() {
  // The last handle given out is 0xFFFE, which leaves the counter at 0xFFFF, the largest value the
  // header field holds. The Create methods call this before opening their record, so the exception
  // leaves none half written.
  if (Handles >= 0xFFFF) throw Exception("TEmfWriter.NewHandle - Too many objects");
  return Handles++;
}

void TEmfWriter::SaveDC() {
  Record(EmrSaveDC, {});
}
void TEmfWriter::RestoreDC(int32_t relative) {
  Record(EmrRestoreDC, {relative});
}
void TEmfWriter::SetMapMode(TMapMode mode) {
  Record(EmrSetMapMode, {static_cast<int32_t>(mode)});
}
void TEmfWriter::SetWindowExt(QSize e) {
  Record(EmrSetWindowExtEx, {e.width(), e.height()});
}
void TEmfWriter::SetViewportExt(QSize e) {
  Record(EmrSetViewportExtEx, {e.width(), e.height()});
}
void TEmfWriter::SetBkMode(TBkMode mode) {
  Record(EmrSetBkMode, {static_cast<int32_t>(mode)});
}
void TEmfWriter::SetTextColor(TColor color) {
  Record(EmrSetTextColor, {static_cast<int32_t>(color & 0xFFFFFF)});
}
// The casts to signed and back keep all 32 bits, so stock object numbers, which have the top bit
// set, come out unchanged.
void TEmfWriter::SelectObject(uint32_t handle) {
  Record(EmrSelectObject, {static_cast<int32_t>(handle)});
}
void TEmfWriter::MoveTo(QPoint p) {
  Record(EmrMoveToEx, {p.x(), p.y()});
}
void TEmfWriter::LineTo(QPoint p) {
  Record(EmrLineTo, {p.x(), p.y()});
}
void TEmfWriter::Rectangle(const TLRect& b) {
  Record(EmrRectangle, {b.Left, b.Top, b.Right, b.Bottom});
}

uint32_t TEmfWriter::CreatePen(const TPenSpec& pen) {
  const uint32_t handle = NewHandle();
  // The width is stored as a point, of which only x counts; the 0 is its y.
  Record(EmrCreatePen, {static_cast<int32_t>(handle), static_cast<int16_t>(pen.Style), pen.Width, 0,
                        static_cast<int32_t>(pen.Color & 0xFFFFFF)});
  return handle;
}

uint32_t TEmfWriter::CreateSolidBrush(TColor color) {
  const uint32_t handle = NewHandle();
  Record(EmrCreateBrushIndirect, {static_cast<int32_t>(handle), BrushSolid, static_cast<int32_t>(color & 0xFFFFFF), 0});
  return handle;
}

// charSet is written in place of font.CharSet, and height and face likewise come from the caller
// rather than from the font record.
uint32_t TEmfWriter::CreateFont(const TLogFont& font, const QString& face, int32_t height, uint8_t charSet) {
  const uint32_t handle = NewHandle();
  Begin(EmrExtCreateFontIndirectW);
  Put32(handle);
  for (int32_t v : {height, font.Width, font.Escapement, font.Orientation, int32_t(font.Weight)})
    Put32(static_cast<uint32_t>(v));
  const uint8_t flags[8] = {uint8_t(font.Italic),
                            uint8_t(font.Underline),
                            uint8_t(font.StrikeOut),
                            charSet,
                            font.OutPrecision,
                            font.ClipPrecision,
                            font.Quality,
                            font.PitchAndFamily};
  PutBytes(flags, sizeof flags);
  // Cutting the name to 31 units leaves room for the terminating zero, which PutUtf16 does not add
  // to a text that fills its field.
  PutUtf16(face.left(FaceNameUnits - 1), FaceNameUnits);
  // Adds 320 - 92 = 228 zero bytes for the rest of the structure.
  Bytes.resize(Bytes.size() + (LogFontPanoseSize - LogFontSize), 0);
  End();
  return handle;
}

void TEmfWriter::ExtTextOut(QPoint reference, const QString& text, const std::vector<int32_t>& advances, double scaleX,
                            double scaleY) {
  constexpr uint32_t TextAt = 76;  // record head, bounds, mode, scales, EMRTEXT
  const auto chars = static_cast<uint32_t>(text.size());
  // Rounds the text up to a multiple of four so that the advances after it are aligned: three
  // characters take 6 bytes, stored as 8, and the advances begin at 76 + 8 = 84. Both offsets
  // count from the start of the record.
  const uint32_t stringBytes = (chars * 2 + 3) / 4 * 4;
  Begin(EmrExtTextOutW);
  for (int i = 0; i < 4; ++i) Put32(0);  // bounds: ignored by readers
  // Readers use the two scales that follow in the compatible mode only.
  Put32(GraphicsModeCompatible);
  Put32(std::bit_cast<uint32_t>(static_cast<float>(scaleX)));
  Put32(std::bit_cast<uint32_t>(static_cast<float>(scaleY)));
  Put32(static_cast<uint32_t>(reference.x()));
  Put32(static_cast<uint32_t>(reference.y()));
  Put32(chars);
  Put32(TextAt);
  Put32(0);  // options: no clipping, no opaque box
  for (int i = 0; i < 4; ++i) Put32(0);
  Put32(TextAt + stringBytes);
  PutUtf16(text, chars);
  while (Bytes.size() - RecordStart < TextAt + stringBytes) Bytes.push_back(0);
  // Writes exactly one advance per UTF-16 unit, since readers take their number from chars; absent
  // ones become 0 and surplus ones are dropped.
  for (uint32_t i = 0; i < chars; ++i) Put32(static_cast<uint32_t>(i < advances.size() ? advances[i] : 0));
  End();
}

std::vector<uint8_t> TEmfWriter::Finish() {
  Begin(EmrEof);
  Put32(0);   // palette entries
  Put32(16);  // offset of the (empty) palette
  Put32(20);  // size of this record, repeated last
  End();
  // Set only now, because Begin throws once it is set; a second Finish therefore throws. The
  // patches come after End, so the byte and record totals include the closing record.
  Finished = true;
  Patch32(HeaderBytesAt, static_cast<uint32_t>(Bytes.size()));
  Patch32(HeaderRecordsAt, Records);
  Patch32(HeaderHandlesAt, Handles & 0xFFFF);
  return Bytes;
}

}  // namespace tavlin
