/*
 * Stores the size only as a height in logical units, converts points on demand, and ends Assign
 * and each setter in Changed so that a subclass can react.
 */
#include "styles/font.h"

#include <utility>

#include "support/number_utils.h"
#include "support/units.h"

namespace tavlin {

TFont::TFont() : Height(PointsToLogical(-DefaultPointSize)) {}

void TFont::Assign(const TFont& source) {
  Face = source.Face;
  Height = source.Height;
  Color = source.Color;
  Style = source.Style;
  Changed();
}

void TFont::SetFace(std::string face) {
  Face = std::move(face);
  Changed();
}

void TFont::SetHeight(int32_t height) {
  Height = height;
  Changed();
}

// Height -42 is about -11.9 points, which rounds to -12 and reads as 12.
int32_t TFont::GetSize() const {
  return -RoundToInt32(LogicalToPoints(Height));
}

void TFont::SetSize(int32_t points) {
  SetHeight(PointsToLogical(-double(points)));
}

void TFont::SetColor(TColor color) {
  Color = color;
  Changed();
}

void TFont::SetStyle(uint8_t bits) {
  Style = bits & FontStyleMask;
  Changed();
}

}  // namespace tavlin
