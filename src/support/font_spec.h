// A created font: the logical-font record it was made from and the QFont
// that draws it.
//
// `TLogFont` is the platform's logical-font record as documents and the
// font cache describe fonts: a height in logical units (negative: the
// character height, the em; positive: the cell height, ascent plus descent;
// 0: the default size), an average character width (0: the face's own),
// weight, italic, underline, strike-out, character set and face name. A
// `TFontSpec` is the font handle that the drawing surface selects; it is
// made once from a record and never changes, so the QFont it holds always
// matches the record. Faces resolve through fontconfig, so "Times New
// Roman", "Arial" and "Courier New" draw as the Liberation faces with the
// same widths; the symbol faces draw their 8-bit codes through the classic
// symbol-font table with a face that has the glyphs (symbol_font.h).
// Kerning is off and hinting is not used for positions, so text measures
// the same on every device.
//
// What measuring asks again and again (the advance of each byte code, the
// ascent and cell height) is read from Qt once per font, on first use, and
// shared by every copy of the handle: a width is then a sum over a table,
// with no font-engine lookup per character.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include <QFont>
#include <QString>

namespace tavlin {

inline constexpr int16_t FontWeightNormal = 400;
inline constexpr int16_t FontWeightBold = 700;
inline constexpr uint8_t AnsiCharSet = 0;
inline constexpr uint8_t DefaultCharSet = 1;
inline constexpr uint8_t SymbolCharSet = 2;

// The em of a font of height 0: 12 points in logical units.
inline constexpr int32_t DefaultFontEm = 42;
// Ems are limited to the logical range: a damaged height draws a page-sized
// glyph instead of asking the rasteriser for an impossible one.
inline constexpr int32_t MaxFontEm = 32767;

struct TLogFont {
  int32_t Height = 0;
  int32_t Width = 0;
  int32_t Escapement = 0;
  int32_t Orientation = 0;
  int16_t Weight = FontWeightNormal;
  bool Italic = false;
  bool Underline = false;
  bool StrikeOut = false;
  uint8_t CharSet = DefaultCharSet;
  uint8_t OutPrecision = 0;
  uint8_t ClipPrecision = 0;
  uint8_t Quality = 0;
  uint8_t PitchAndFamily = 0;
  // The face as the document names it, Windows-1252 bytes.
  std::string FaceName;

  bool operator==(const TLogFont&) const = default;
};

// A font's measures as Qt gives them: the advance of each byte code as
// Decode turns it into a character, in logical units, and its metrics.
struct TFontMeasures {
  std::array<double, 256> Advance{};
  double Ascent = 0;
  int32_t CellHeight = 0;
  int32_t AverageCharWidth = 0;
};

class TFontSpec {
public:
  // The device's default font: the application's default face at 12 points.
  TFontSpec();
  explicit TFontSpec(TLogFont logFont);

  const TLogFont& LogFont() const { return Log; }
  // The face that actually draws: the symbol faces' stand-in, else the
  // document's face name.
  const QString& DrawFace() const { return Face; }
  const QFont& QtFont() const { return Font; }
  // The em in logical units, after resolving a positive (cell) height.
  int32_t Em() const { return EmHeight; }
  bool IsSymbol() const { return Symbol; }
  // Model text in this font as Qt text: symbol codes through the symbol
  // table, any other face through the Windows-1252 codec. One byte gives
  // one character, so counts and per-character advances stay aligned.
  QString Decode(std::string_view bytes) const;

  // Qt's metrics of the font, in logical units. TextWidth is the sum of
  // CharAdvances, CellHeight ascent plus descent, rounded.
  double Ascent() const { return Measures().Ascent; }
  int32_t CellHeight() const { return Measures().CellHeight; }
  int32_t AverageCharWidth() const { return Measures().AverageCharWidth; }
  int32_t TextWidth(const QString& text) const;
  // The width of model text (bytes, as Decode reads them): the same as
  // TextWidth of the decoded text, from the table.
  int32_t TextWidth(std::string_view bytes) const;
  // Adds the advances of more to sum, the unrounded width of the text
  // before it: the rounded sum is the width of all the text so far.
  void AddAdvances(double& sum, std::string_view more) const;
  // Filled on first use and shared by every copy of this handle.
  const TFontMeasures& Measures() const;
  // The advance of every character, rounded so that their running sums are
  // the rounded running widths: the positions never drift from the
  // measured width.
  std::vector<int32_t> CharAdvances(const QString& text) const;

  bool operator==(const TFontSpec& other) const { return Log == other.Log; }

private:
  TLogFont Log;
  QString Face;
  QFont Font;
  int32_t EmHeight = DefaultFontEm;
  bool Symbol = false;
  struct TMeasureCache {
    std::once_flag Filled;
    TFontMeasures Values;
  };
  // mutable: a handle moved from gets a cache of its own when measured.
  mutable std::shared_ptr<TMeasureCache> Cache = std::make_shared<TMeasureCache>();
};

}  // namespace tavlin
