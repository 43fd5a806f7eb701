/*
 * Turns a logical font record into a QFont whose pixel size is the em, then measures text with it.
 * The constructor settles the drawing face first, since a cell height or an average width can be
 * resolved only against that face. Byte text is measured by summing a table that Measures fills
 * once, while QString text asks Qt about each character; both round running sums rather than
 * single advances.
 */
#include "support/font_spec.h"

#include <algorithm>
#include <cmath>
#include <numeric>

#include <QFontMetricsF>

#include "support/number_utils.h"
#include "support/symbol_font.h"
#include "support/text_codec.h"

namespace tavlin {

namespace {

// The em at which a cell height is resolved; large, so that the ratio of
// cell to em is exact to far below a logical unit.
constexpr int ReferenceEm = 1000;

QFont BaseFont(const QString& face) {
  QFont font;
  if (!face.isEmpty()) font.setFamily(face);
  font.setKerning(false);
  font.setHintingPreference(QFont::PreferNoHinting);
  // No ligatures or kerning: one glyph per character at its own advance.
  font.setStyleStrategy(QFont::StyleStrategy(QFont::PreferOutline | QFont::PreferNoShaping));
  return font;
}

// Zero or less gives Normal rather than Thin; other weights outside Qt's range move to its nearest
// end.
QFont::Weight QtWeight(int16_t weight) {
  if (weight <= 0) return QFont::Normal;
  return static_cast<QFont::Weight>(std::clamp<int>(weight, QFont::Thin, QFont::Black));
}

}  // namespace

TFontSpec::TFontSpec() : TFontSpec(TLogFont{}) {}

TFontSpec::TFontSpec(TLogFont logFont) : Log(std::move(logFont)) {
  Symbol = IsSymbolFace(Log.FaceName) || Log.CharSet == SymbolCharSet;
  Face = Symbol ? QString::fromLatin1(SymbolDrawFace) : FromWindows1252(Log.FaceName);
  Font = BaseFont(Face);
  Font.setWeight(QtWeight(Log.Weight));
  Font.setItalic(Log.Italic);
  Font.setUnderline(Log.Underline);
  Font.setStrikeOut(Log.StrikeOut);

  if (Log.Height < 0) {
    // The limit is tested before the negation because negating the lowest int32_t would overflow.
    EmHeight = Log.Height < -MaxFontEm ? MaxFontEm : -Log.Height;
  } else if (Log.Height > 0) {
    // A positive height is the cell; the face's ascent plus descent per em
    // gives the em.
    QFont reference = Font;
    reference.setPixelSize(ReferenceEm);
    const double cell = QFontMetricsF(reference).height();
    // With a reference cell of 1100, a height of 55 gives 55 * 1000 / 1100 = 50.
    EmHeight = cell > 0 ? RoundToInt32(static_cast<double>(Log.Height) * ReferenceEm / cell) : Log.Height;
  }
  // A tiny cell height can round to 0, which setPixelSize does not accept. Height 0 arrives here
  // with DefaultFontEm.
  EmHeight = std::clamp<int32_t>(EmHeight, 1, MaxFontEm);
  Font.setPixelSize(EmHeight);

  if (Log.Width != 0) {
    // The width is the average character width that the face is stretched to.
    const double average = QFontMetricsF(Font).averageCharWidth();
    // Stretch is a percentage: width 30 against an average of 20 gives 150. The sign of the width
    // is ignored.
    if (average > 0) Font.setStretch(std::clamp<int32_t>(RoundToInt32(100.0 * std::abs(Log.Width) / average), 1, 4000));
  }
}

QString TFontSpec::Decode(std::string_view bytes) const {
  return Symbol ? SymbolTextToUnicode(bytes) : FromWindows1252(bytes);
}

const TFontMeasures& TFontSpec::Measures() const {
  if (!Cache) Cache = std::make_shared<TMeasureCache>();
  // Copies share Cache, so call_once lets one of them fill it while the others wait.
  std::call_once(Cache->Filled, [this] {
    TFontMeasures& values = Cache->Values;
    const QFontMetricsF metrics(Font);
    for (int code = 0; code < 256; ++code) {
      const char byte = static_cast<char>(code);
      values.Advance[static_cast<std::size_t>(code)] = metrics.horizontalAdvance(Decode(std::string_view(&byte, 1))[0]);
    }
    values.Ascent = metrics.ascent();
    values.CellHeight = RoundToInt32(metrics.height());
    values.AverageCharWidth = RoundToInt32(metrics.averageCharWidth());
  });
  return Cache->Values;
}

void TFontSpec::AddAdvances(double& sum, std::string_view more) const {
  const std::array<double, 256>& advance = Measures().Advance;
  for (char c : more) sum += advance[static_cast<uint8_t>(c)];
}

int32_t TFontSpec::TextWidth(std::string_view bytes) const {
  double sum = 0;
  AddAdvances(sum, bytes);
  return RoundToInt32(sum);
}

int32_t TFontSpec::TextWidth(const QString& text) const {
  const std::vector<int32_t> advances = CharAdvances(text);
  return std::accumulate(advances.begin(), advances.end(), int32_t{0});
}

std::vector<int32_t> TFontSpec::CharAdvances(const QString& text) const {
  const QFontMetricsF metrics(Font);
  std::vector<int32_t> advances;
  advances.reserve(static_cast<std::size_t>(text.size()));
  double sum = 0;
  int32_t placed = 0;
  for (QChar c : text) {
    sum += metrics.horizontalAdvance(c);
    // Rounding the sum spreads the error: advances of 10.4 run to 10.4, 20.8 and 31.2, giving 10,
    // 11 and 10.
    const int32_t next = RoundToInt32(sum);
    advances.push_back(next - placed);
    placed = next;
  }
  return advances;
}

}  // namespace tavlin
