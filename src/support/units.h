// Conversions between the document's logical units (tenths of a
// millimetre, 254 to the inch), points (1/72 inch), inches and twips
// (1/20 point, 1/1440 inch).
//
// Every conversion to an integer rounds to the nearest integer with halves
// to even and saturates at the range of its result type, so an absurd
// measurement never wraps around.
#pragma once

#include <cstdint>

namespace tavlin {

inline constexpr int LogicalPerInch = 254;
inline constexpr int PointsPerInch = 72;
inline constexpr int TwipsPerPoint = 20;
inline constexpr int TwipsPerInch = PointsPerInch * TwipsPerPoint;

double LogicalToPoints(double x);
int32_t PointsToLogical(double x);
int16_t InchesToLogical(double x);
double LogicalToInches(int32_t n);
int32_t LogicalToTwips(int32_t n);

}  // namespace tavlin
