#include "support/fixed_metrics.h"

#include <algorithm>
#include <array>

#include "support/number_utils.h"

namespace tavlin {

namespace {

// Thousandths of the em, roughly a proportional serif face: narrow
// punctuation and i, j, l; wide m, w and capitals. Control codes have no
// advance; every other byte is 500.
constexpr std::array<int16_t, 128> AsciiAdvances = [] {
  std::array<int16_t, 128> a{};
  for (int c = 32; c < 128; ++c) a[c] = 500;
  for (char c : std::string_view(" !'(),-./:;[]`{|}")) a[static_cast<uint8_t>(c)] = 250;
  for (char c : std::string_view("fijlrt")) a[static_cast<uint8_t>(c)] = 300;
  for (char c : std::string_view("mwMW")) a[static_cast<uint8_t>(c)] = 800;
  for (char c : std::string_view("ABCDEFGHKLNOPQRSTUVXYZ")) a[static_cast<uint8_t>(c)] = 650;
  a['I'] = 350;
  a['J'] = 400;
  a[127] = 0;
  return a;
}();

// Below this many thousandths of an em times the em, products and
// quotients of the widths are exact in any arithmetic used here.
constexpr double MaxExactThousandths = 9007199254740992.0;  // 2^53

// The em of a font by these metrics alone: a positive height is the cell,
// 6/5 of the em.
int32_t FixedEm(const TLogFont& font) {
  int64_t em = DefaultFontEm;
  if (font.Height < 0) em = -int64_t(font.Height);
  if (font.Height > 0) em = RoundQuotient(int64_t(font.Height) * 5, 6);
  return static_cast<int32_t>(std::clamp<int64_t>(em, 1, MaxFontEm));
}

// The natural average width is half the em: a font's own width stretches
// every advance from there.
long double WidthRatio(const TLogFont& font, int32_t em) {
  return font.Width == 0 ? 1.0L : std::abs(font.Width) / (em / 2.0L);
}

std::string Point(QPoint p) {
  return std::to_string(p.x()) + "," + std::to_string(p.y());
}

std::string ColorText(TColor color) {
  return ToQColor(color).name().toStdString();
}

}  // namespace

int32_t FixedAdvance(uint8_t byte) {
  return byte < 128 ? AsciiAdvances[byte] : 500;
}

TLSize TFixedMetricsContext::MeasureText(std::string_view text) {
  double thousandths = 0;
  const int32_t width = MeasureMore(thousandths, text);
  return {width, RoundQuotient(int64_t(FixedEm(Current().Font.LogFont())) * 6, 5)};
}

// sum counts thousandths of the em, whole numbers that a double holds
// exactly far beyond any text's length.
int32_t TFixedMetricsContext::MeasureMore(double& sum, std::string_view more) {
  int64_t thousandths = 0;
  for (char c : more) thousandths += FixedAdvance(static_cast<uint8_t>(c));
  sum += static_cast<double>(thousandths);
  const TLogFont& font = Current().Font.LogFont();
  const int32_t em = FixedEm(font);
  // With the font's natural width the width is sum * em / 1000 of whole
  // numbers, which integers round exactly as the long-double quotient
  // does while it stays far below 2^64 (a rest of 1..999 thousandths is
  // never taken for a half there).
  if (font.Width == 0 && sum >= 0 && sum < MaxExactThousandths / em && static_cast<double>(int64_t(sum)) == sum)
    return RoundQuotient(int64_t(sum) * em, 1000);
  return RoundToInt32(static_cast<long double>(sum) * em / 1000 * WidthRatio(font, em));
}

TLTextMetrics TFixedMetricsContext::MeasureMetrics() {
  const TLogFont& font = Current().Font.LogFont();
  const int32_t em = FixedEm(font);
  return {RoundToInt32(em / 2.0L * WidthRatio(font, em)), em, RoundToInt32(em * 6.0L / 5), RoundToInt32(em * 0.9L)};
}

void TFixedMetricsContext::DrawLine(QPoint from, QPoint to) {
  const TPenSpec& pen = Current().Pen;
  Log.push_back("Line " + Point(from) + " " + Point(to) + " pen " + std::to_string(static_cast<int>(pen.Style)) + "," +
                std::to_string(pen.Width) + "," + ColorText(pen.Color));
}

bool TFixedMetricsContext::DrawFill(const TLRect& logical, const QBrush& brush) {
  Log.push_back("Fill " + Point({logical.Left, logical.Top}) + " " + Point({logical.Right, logical.Bottom}) + " " +
                brush.color().name().toStdString());
  return true;
}

void TFixedMetricsContext::DrawText(QPoint logical, std::string_view text) {
  const TFontSpec& font = Current().Font;
  Log.push_back("Text " + Point(logical) + " \"" + std::string(text) + "\" " + font.LogFont().FaceName + " " +
                std::to_string(FixedEm(font.LogFont())) + " " + ColorText(Current().TextColor));
}

}  // namespace tavlin
