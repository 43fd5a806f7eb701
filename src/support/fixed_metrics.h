// A measuring device context with fixed metrics, for exact layout and
// pagination tests that do not depend on the installed fonts.
//
// A character's advance is a fixed fraction of the em from a small table
// (FixedAdvance, in thousandths of the em); a text's width is the sum of
// its characters' fractions times the em, rounded once; its height is
// 6/5 of the em, rounded (a positive font height, being the cell, gives an
// em of 5/6 of it). The natural average width is half the em; a font made
// with another average width has every advance stretched by the same
// ratio. Nothing else of the font matters: face, weight and slant are
// ignored. Drawing draws nothing; every operation is
// appended to Log as one line in logical coordinates, so a test can check
// what a paint did.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "support/dc.h"

namespace tavlin {

// The advance of a byte in thousandths of the em.
int32_t FixedAdvance(uint8_t byte);

class TFixedMetricsContext : public TDeviceContext {
public:
  explicit TFixedMetricsContext(QSize pixelsPerInch = QSize(96, 96)) : Density(pixelsPerInch) {}

  QSize PixelsPerInch() const override { return Density; }

  // "Line x1,y1 x2,y2 pen style,width,#rrggbb", "Fill l,t r,b #rrggbb",
  // "Text x,y "text" face em #rrggbb".
  std::vector<std::string> Log;

protected:
  void DrawLine(QPoint from, QPoint to) override;
  bool DrawFill(const TLRect& logical, const QBrush& brush) override;
  void DrawText(QPoint logical, std::string_view text) override;
  TLSize MeasureText(std::string_view text) override;
  int32_t MeasureMore(double& sum, std::string_view more) override;
  TLTextMetrics MeasureMetrics() override;

private:
  QSize Density;
};

}  // namespace tavlin
