/*
 * Checks conversions between logical units, points, inches and twips. An inch is 254 logical
 * units, 72 points or 1440 twips, and the expected numbers follow from these ratios. Conversions
 * to integers round to nearest and saturate instead of wrapping.
 */
#include "support/units.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

namespace tavlin {
namespace {

TEST(UnitsTest, FloatingConversions) {
  EXPECT_DOUBLE_EQ(LogicalToPoints(254), 72);
  EXPECT_DOUBLE_EQ(LogicalToPoints(127), 36);
  EXPECT_DOUBLE_EQ(LogicalToPoints(-254), -72);
  EXPECT_DOUBLE_EQ(LogicalToInches(508), 2);
  EXPECT_DOUBLE_EQ(LogicalToInches(127), 0.5);
}

struct TRoundingCase {
  double In;
  int32_t Out;
};

// Exact halves (18 points is 63.5 units, a quarter inch is 63.5 units) go to
// the even neighbour.
TEST(UnitsTest, PointsToLogicalRoundsHalvesToEven) {
  // 54 points is 190.5 units and goes down to 190, while 18 points goes up to 64, so halves do not
  // simply move away from zero.
  const TRoundingCase cases[] = {{72, 254}, {1, 4}, {18, 64}, {54, 190}, {-18, -64}, {0, 0}, {10.5, 37}};
  for (const TRoundingCase& c : cases) EXPECT_EQ(PointsToLogical(c.In), c.Out) << c.In;
}

TEST(UnitsTest, InchesToLogicalRoundsHalvesToEven) {
  const TRoundingCase cases[] = {{1, 254}, {0.25, 64}, {0.75, 190}, {-0.25, -64}, {8.5, 2159}, {0.001, 0}};
  for (const TRoundingCase& c : cases) EXPECT_EQ(InchesToLogical(c.In), c.Out) << c.In;
}

TEST(UnitsTest, LogicalToTwips) {
  // One unit is 1440 / 254 = 5.67 twips, hence 6, and ten units are 56.7, hence 57.
  const TRoundingCase cases[] = {{254, 1440}, {127, 720}, {1, 6}, {-1, -6}, {0, 0}, {10, 57}};
  for (const TRoundingCase& c : cases) EXPECT_EQ(LogicalToTwips(int32_t(c.In)), c.Out) << c.In;
}

TEST(UnitsTest, ResultsSaturateAtTheirWidth) {
  // Inches convert to a 16-bit result, so 1000 inches, or 254000 units, stops at 32767. Points and
  // twips have 32 bits.
  EXPECT_EQ(InchesToLogical(1000), std::numeric_limits<int16_t>::max());
  EXPECT_EQ(InchesToLogical(-1000), std::numeric_limits<int16_t>::min());
  EXPECT_EQ(PointsToLogical(1e12), std::numeric_limits<int32_t>::max());
  EXPECT_EQ(PointsToLogical(-1e12), std::numeric_limits<int32_t>::min());
  EXPECT_EQ(LogicalToTwips(std::numeric_limits<int32_t>::max()), std::numeric_limits<int32_t>::max());
}

}  // namespace
}  // namespace tavlin
