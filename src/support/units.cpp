/*
 * Converts measurements in floating point and leaves rounding to the number helpers.
 */
#include "support/units.h"

#include "support/number_utils.h"

namespace tavlin {

double LogicalToPoints(double x) {
  return x * PointsPerInch / LogicalPerInch;
}

int32_t PointsToLogical(double x) {
  // 12 points give 12 * 254 / 72 = 42.33, so 42.
  return RoundToInt32(x * LogicalPerInch / PointsPerInch);
}

int16_t InchesToLogical(double x) {
  // Sixteen bits reach about 129 inches.
  return RoundToInt16(x * LogicalPerInch);
}

double LogicalToInches(int32_t n) {
  return double(n) / LogicalPerInch;
}

int32_t LogicalToTwips(int32_t n) {
  return RoundToInt32(double(n) * PointsPerInch / LogicalPerInch * TwipsPerPoint);
}

}  // namespace tavlin
