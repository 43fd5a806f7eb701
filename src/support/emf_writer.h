// A writer of enhanced-metafile records, the vector picture format that RTF
// readers take as \emfblip pictures and the clipboard as a metafile.
//
// The writer covers what the drawing surface records: the header, saved
// states, the mapping mode and extents, background mode, text colour, pens,
// solid brushes, fonts (as LOGFONTW with Unicode face names), moves and
// lines, rectangles and Unicode text with per-character advances. Records
// are little-endian and 4-byte aligned; object handles start at 1 (0 is
// reserved) and are counted into the header. Finish() writes the end record
// and the header (sizes, record count, handle count), after which the
// writer takes nothing more.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <QPoint>
#include <QSize>
#include <QString>

#include "support/color_list.h"
#include "support/dc.h"
#include "support/font_spec.h"

namespace tavlin {

// Record types.
inline constexpr uint32_t EmrHeader = 1;
inline constexpr uint32_t EmrSetWindowExtEx = 9;
inline constexpr uint32_t EmrSetViewportExtEx = 11;
inline constexpr uint32_t EmrEof = 14;
inline constexpr uint32_t EmrSetMapMode = 17;
inline constexpr uint32_t EmrSetBkMode = 18;
inline constexpr uint32_t EmrSetTextColor = 24;
inline constexpr uint32_t EmrMoveToEx = 27;
inline constexpr uint32_t EmrSaveDC = 33;
inline constexpr uint32_t EmrRestoreDC = 34;
inline constexpr uint32_t EmrSelectObject = 37;
inline constexpr uint32_t EmrCreatePen = 38;
inline constexpr uint32_t EmrCreateBrushIndirect = 39;
inline constexpr uint32_t EmrRectangle = 43;
inline constexpr uint32_t EmrLineTo = 54;
inline constexpr uint32_t EmrExtCreateFontIndirectW = 82;
inline constexpr uint32_t EmrExtTextOutW = 84;

inline constexpr uint32_t EmfSignature = 0x464D4520;  // " EMF"
inline constexpr uint32_t EmfHeaderSize = 108;

// Stock objects are selected by index with the high bit set.
inline constexpr uint32_t StockNullPen = 0x80000008;

class TEmfWriter {
public:
  // frame: the picture in hundredths of a millimetre; pixelsPerInch: the
  // reference device that device units refer to.
  TEmfWriter(const TLRect& frame, QSize pixelsPerInch);

  void SaveDC();
  // relative < 0: the state that many saves back.
  void RestoreDC(int32_t relative);
  void SetMapMode(TMapMode mode);
  void SetWindowExt(QSize extent);
  void SetViewportExt(QSize extent);
  void SetBkMode(TBkMode mode);
  void SetTextColor(TColor color);

  // Each returns the new object's handle.
  uint32_t CreatePen(const TPenSpec& pen);
  uint32_t CreateSolidBrush(TColor color);
  // face: the name that draws; height: the logical height to record.
  uint32_t CreateFont(const TLogFont& font, const QString& face, int32_t height, uint8_t charSet);
  void SelectObject(uint32_t handle);

  void MoveTo(QPoint point);
  void LineTo(QPoint point);
  // The box with the selected pen and brush (right and bottom included).
  void Rectangle(const TLRect& box);
  // Text with its cell's top-left at the reference point; one advance per
  // character. scale: logical units to hundredths of a millimetre.
  void ExtTextOut(QPoint reference, const QString& text, const std::vector<int32_t>& advances, double scaleX,
                  double scaleY);

  std::vector<uint8_t> Finish();

private:
  uint32_t NewHandle();
  void Record(uint32_t type, std::initializer_list<int32_t> values);
  void Begin(uint32_t type);
  void End();
  void Put32(uint32_t v);
  void PutBytes(const void* data, std::size_t n);
  void PutUtf16(const QString& text, std::size_t units);
  void Patch32(std::size_t at, uint32_t v);

  std::vector<uint8_t> Bytes;
  std::size_t RecordStart = 0;
  uint32_t Records = 0;
  uint32_t Handles = 1;
  bool Finished = false;
};

}  // namespace tavlin
