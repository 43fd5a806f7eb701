/*
 * Checks the numeric helpers: primes and square factors, powers, GCD, rounding and clamping to
 * narrow integers, and conversion between numbers and text. Most tests walk a table of inputs and
 * expected results, chosen around exact halves, type limits, zero and malformed text. The faster
 * rounding forms for doubles and integer quotients are instead held to the long double form, whose
 * own answers are fixed by the earlier rounding tests. Failures show in three ways: Power and GCD
 * throw, StrToNum clears a flag, and DecimalValue returns an empty optional.
 */
#include "support/number_utils.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <string>

#include "support/min_max.h"

namespace tavlin {
namespace {

// Trial division, independent of the table under test. For n below 2 the loop never runs and the
// last line answers false. The table's values, at most 9973, keep d * d far from overflow.
bool IsPrime(int32_t n) {
  for (int32_t d = 2; d * d <= n; ++d)
    if (n % d == 0) return false;
  return n >= 2;
}

TEST(PrimeTableTest, HoldsExactlyThePrimesUpTo10000) {
  std::span<const int32_t> primes = PrimeTable();
  // There are 1229 primes up to 10000, and 9973 is the largest.
  ASSERT_EQ(primes.size(), 1229u);
  EXPECT_EQ(primes.front(), 2);
  EXPECT_EQ(primes.back(), 9973);
  EXPECT_TRUE(std::is_sorted(primes.begin(), primes.end()));
  EXPECT_TRUE(std::all_of(primes.begin(), primes.end(), IsPrime));
}

TEST(SquareFactorTest, Table) {
  // Factor is the largest f whose square divides N: 4950 = 2 * 11 * 15 * 15 gives 15, and 72 = 2 *
  // 6 * 6 gives 6. The square of 46337 is 2147117569, just under the int32_t limit, so a search
  // that squares its candidates has little room before it overflows.
  struct {
    int32_t N, Factor;
  } const cases[] = {
      {4950, 15},
      {12, 2},
      {7, 1},
      {1, 1},
      {0, 1},
      {72, 6},
      {-12, 1},  // below 2: 1
      {-1, 1},
      // Square factors beyond the prime table.
      {10007 * 10007, 10007},
      {2 * 10007 * 10007, 10007},
      {46337 * 46337, 46337},
      // Two distinct large primes: no square.
      {10007 * 10009, 1},
      {std::numeric_limits<int32_t>::max(), 1},
      {1 << 30, 32768},
      {9973 * 9973, 9973},
  };
  for (const auto& c : cases) EXPECT_EQ(SquareFactor(c.N), c.Factor) << c.N;
}

TEST(PowerTest, Table) {
  struct {
    // A negative base with a fractional exponent gives 0, as in -8 to the 1/3. An exponent very
    // close to a whole number counts as that number from either side: 2.00000005 acts as 2 and
    // 2.99999995 as 3. Used unrounded, the first would give a size of about 4.00000014, far
    // outside the 1e-12 tolerance.
    long double Base, Exponent, Result;
  } const cases[] = {
      {-8, 1.0L / 3, 0}, {-2, 3, -8},     {-2, 2.00000005L, 4},   {0, 0, 1},       {0, 2, 0},
      {2, 10, 1024},     {4, 0.5L, 2},    {-2, -1, -0.5L},        {-0.5L, -3, -8}, {-2, 2.5L, 0},
      {-2, 0, 1},        {10, -2, 0.01L}, {-3, 2.99999995L, -27},
  };
  for (const auto& c : cases)
    EXPECT_NEAR(double(Power(c.Base, c.Exponent)), double(c.Result), 1e-12)
        << double(c.Base) << "^" << double(c.Exponent);
}

TEST(PowerTest, FaultsRaise) {
  EXPECT_THROW(Power(0, -1), EZeroDivide);
  // An extended long double ends near 1.19e4932, so both powers of ten are out of range; the
  // negative result must raise the same error.
  EXPECT_THROW(Power(10, 5000), EOverflow);
  EXPECT_THROW(Power(-10, 5001), EOverflow);
  EXPECT_THROW(Power(std::nanl(""), 1), EInvalidOp);
  EXPECT_THROW(Power(2, std::nanl("")), EInvalidOp);
}

TEST(GCDTest, Table) {
  struct {
    // The result is positive whatever the signs. The int64_t minimum is -2^63, which shares only a
    // single factor 2 with 6, and its magnitude does not fit in int64_t.
    int64_t A, B, Result;
  } const cases[] = {
      {12, -18, 6},
      {18, 12, 6},
      {7, 5, 1},
      {-4, -4, 4},
      {1, 1, 1},
      {std::numeric_limits<int64_t>::min(), 6, 2},
      {1, std::numeric_limits<int64_t>::max(), 1},
  };
  for (const auto& c : cases) EXPECT_EQ(GCD(c.A, c.B), c.Result) << c.A << ", " << c.B;
}

// The evaluator reports these as "Divide by zero" and "Invalid operation".
TEST(GCDTest, ZeroArgumentsRaise) {
  EXPECT_THROW(GCD(0, 5), EZeroDivide);
  EXPECT_THROW(GCD(5, 0), EZeroDivide);
  EXPECT_THROW(GCD(0, 0), EInvalidOp);
  // The true answer would be 2^63, one more than int64_t can hold.
  EXPECT_THROW(GCD(std::numeric_limits<int64_t>::min(), std::numeric_limits<int64_t>::min()), EOverflow);
  // The throw itself is already demanded above; this block checks the message, and that the error
  // can be caught as EMathError.
  try {
    GCD(0, 5);
  } catch (const EMathError& e) {
    EXPECT_STREQ(e.what(), "GCD - Zero argument");
  }
}

TEST(RoundingTest, HalvesGoToEven) {
  struct {
    long double In, Out;
  } const cases[] = {{0.5L, 0},   {1.5L, 2}, {2.5L, 2}, {-0.5L, 0}, {-1.5L, -2},
                     {-2.5L, -2}, {2.4L, 2}, {2.6L, 3}, {-2.6L, -3}};
  for (const auto& c : cases) EXPECT_EQ(RoundHalfEven(c.In), c.Out) << double(c.In);
}

TEST(RoundingTest, NarrowRoundingSaturates) {
  EXPECT_EQ(RoundToInt32(2.5L), 2);
  EXPECT_EQ(RoundToInt32(1e20L), std::numeric_limits<int32_t>::max());
  EXPECT_EQ(RoundToInt32(-1e20L), std::numeric_limits<int32_t>::min());
  // NaN has no nearest end to saturate to, so it becomes 0.
  EXPECT_EQ(RoundToInt32(std::nanl("")), 0);
  EXPECT_EQ(RoundToInt16(32767.4L), 32767);
  EXPECT_EQ(RoundToInt16(40000), std::numeric_limits<int16_t>::max());
  EXPECT_EQ(RoundToInt16(-40000), std::numeric_limits<int16_t>::min());
}

// Rounding a double in double arithmetic answers what widening it to long
// double and rounding there answers: halves either side of 0, the values
// next to a half, the ends of both ranges and beyond, the infinities.
TEST(RoundingTest, DoubleRoundingAgreesWithTheLongDoubleForm) {
  const double inf = std::numeric_limits<double>::infinity();
  // 0.49999999999999994 is the double just below a half: adding 0.5 to it in double arithmetic
  // gives exactly 1, so rounding by "add a half and floor" would answer 1 instead of 0. At the
  // 16-bit ends, 32767.5 rounds to 32768 and saturates to 32767, while -32768.5 goes to the even
  // -32768, which fits.
  const double cases[] = {0.0,
                          -0.0,
                          0.5,
                          1.5,
                          2.5,
                          -0.5,
                          -1.5,
                          -2.5,
                          std::nextafter(0.5, 0.0),
                          std::nextafter(0.5, 1.0),
                          std::nextafter(2.5, 0.0),
                          std::nextafter(2.5, 3.0),
                          std::nextafter(-2.5, 0.0),
                          std::nextafter(-2.5, -3.0),
                          0.49999999999999994,
                          1e-300,
                          -1e-300,
                          123.456,
                          -123.456,
                          32766.5,
                          32767.5,
                          -32768.5,
                          -32767.5,
                          32767.499999,
                          40000.0,
                          2147483646.5,
                          2147483647.4,
                          2147483647.5,
                          -2147483648.5,
                          -2147483647.5,
                          -2147483648.4,
                          4503599627370495.5,
                          9007199254740993.0,
                          1e20,
                          -1e20,
                          inf,
                          -inf};
  for (double x : cases) {
    EXPECT_EQ(RoundToInt32(x), RoundToInt32(static_cast<long double>(x))) << x;
    EXPECT_EQ(RoundToInt16(x), RoundToInt16(static_cast<long double>(x))) << x;
  }
  // Agreement between the two forms would not show what NaN gives, so the value is spelled out.
  EXPECT_EQ(RoundToInt32(std::nan("")), 0);
  EXPECT_EQ(RoundToInt16(-std::nan("")), 0);
  // Every quarter over a stretch either side of 0 and at the 16-bit ends.
  for (double base : {0.0, 32760.0, -32775.0})
    for (int i = -40; i <= 40; ++i) {
      // Quarters are exact in binary, so the halves are hit exactly. Each base is covered 10
      // either way: from 32760, i = 30 gives 32767.5, which saturates, and from -32775, i = 25
      // gives -32768.75, which does too.
      const double x = base + i / 4.0;
      ASSERT_EQ(RoundToInt32(x), RoundToInt32(static_cast<long double>(x))) << x;
      ASSERT_EQ(RoundToInt16(x), RoundToInt16(static_cast<long double>(x))) << x;
    }
}

TEST(RoundingTest, IntegersAreOnlySaturated) {
  EXPECT_EQ(RoundToInt32(int64_t(1) << 40), std::numeric_limits<int32_t>::max());
  EXPECT_EQ(RoundToInt32(-(int64_t(1) << 40)), std::numeric_limits<int32_t>::min());
  // Taken as a signed value this would be -1, so unsigned input must be compared as unsigned.
  EXPECT_EQ(RoundToInt32(std::numeric_limits<uint64_t>::max()), std::numeric_limits<int32_t>::max());
  EXPECT_EQ(RoundToInt32(-7), -7);
  EXPECT_EQ(RoundToInt16(int64_t(-40000)), std::numeric_limits<int16_t>::min());
  EXPECT_EQ(RoundToInt16(uint32_t(40000)), std::numeric_limits<int16_t>::max());
}

// The integer quotient rounds as the long-double quotient does: exact
// halves to even on either side of 0, rests just off a half, large values
// that saturate, and no answer but 0 for a divisor that is not positive.
TEST(RoundingTest, QuotientsRoundAsTheLongDoubleQuotient) {
  // 15 / 6 is 2.5 and gives 2, while 21 / 6 is 3.5 and gives 4. 4294967295 / 2 is 2147483647.5,
  // which rounds up out of range and saturates. In the last pair the remainder is 2^62, just over
  // half the divisor, and doubling it to compare would overflow int64_t.
  struct {
    int64_t N, D;
  } const cases[] = {{0, 7},           {5, 2},        {7, 2},           {-5, 2},        {-7, 2},     {1500, 1000},
                     {2500, 1000},     {-2500, 1000}, {2499, 1000},     {2501, 1000},   {15, 6},     {21, 6},
                     {-15, 6},         {499, 1000},   {500, 1000},      {501, 1000},    {-500, 1000}, {-501, 1000},
                     {4294967295, 2},  {4294967293, 2}, {-4294967297, 2}, {int64_t(1) << 52, 3},
                     {-(int64_t(1) << 52), 3},       {INT64_MAX, 1000000000000}, {INT64_MIN, 1000000000000},
                     {1, INT64_MAX},   {INT64_MAX / 2 + 1, INT64_MAX}};
  // The 64-bit mantissa of an extended long double holds every int64_t exactly, so the expected
  // quotient starts from unrounded operands.
  for (const auto& c : cases)
    EXPECT_EQ(RoundQuotient(c.N, c.D), RoundToInt32(static_cast<long double>(c.N) / c.D)) << c.N << " / " << c.D;
  for (int64_t n = -3000; n <= 3000; n += 7)
    for (int64_t d : {1, 2, 5, 6, 1000}) ASSERT_EQ(RoundQuotient(n, d), RoundToInt32(static_cast<long double>(n) / d));
  EXPECT_EQ(RoundQuotient(5, 0), 0);
  EXPECT_EQ(RoundQuotient(5, -2), 0);
  EXPECT_EQ(RoundQuotient(INT64_MIN, 1), std::numeric_limits<int32_t>::min());
}

// Positions keep their sign; extents never go below 0.
TEST(ClampingTest, PositionsAndExtentsHaveTheirOwnRanges) {
  struct {
    // The input is 64 bits wide so that large values reach the clamp whole: cutting 2^40 to its
    // low 16 bits would give 0 instead of 32767.
    int64_t In;
    int16_t Position, Extent;
  } const cases[] = {{0, 0, 0},           {-1, -1, 0},         {32767, 32767, 32767},           {32768, 32767, 32767},
                     {-32768, -32768, 0}, {-32769, -32768, 0}, {int64_t(1) << 40, 32767, 32767}};
  for (const auto& c : cases) {
    EXPECT_EQ(ClampToInt16(c.In), c.Position) << c.In;
    EXPECT_EQ(ClampToExtent16(c.In), c.Extent) << c.In;
  }
}

TEST(StrToNumTest, Table) {
  // Empty text and a lone "." read as 0 and succeed, but a lone "-" fails. Blanks around the
  // number are allowed, trailing text is not, and each failure also returns 0.
  struct {
    const char* Text;
    long double Value;
    bool Ok;
  } const cases[] = {
      {".5", 0.5L, true},  {"-.5", -0.5L, true}, {"3.", 3, true},
      {"", 0, true},       {"abc", 0, false},    {"1e3", 1000, true},
      {" 42 ", 42, true},  {"+7", 7, true},      {".", 0, true},
      {"-", 0, false},     {"1,5", 0, false},    {"inf", 0, false},
      {"nan", 0, false},   {"1e", 0, false},     {"1e99999", 0, false},
      {"1.2.3", 0, false}, {"12 pts", 0, false}, {"-2.25E-1", -0.225L, true},
      {"0x10", 0, false},
  };
  for (const auto& c : cases) {
    // Starting from the opposite of the expected flag makes the test fail if StrToNum leaves ok
    // unwritten.
    bool ok = !c.Ok;
    EXPECT_EQ(StrToNum(c.Text, ok), c.Value) << '"' << c.Text << '"';
    EXPECT_EQ(ok, c.Ok) << '"' << c.Text << '"';
  }
}

// Every extended real can be read back, the denormals too; what no
// extended real holds is no value.
TEST(DecimalValueTest, ReadsTheWholeExtendedRange) {
  using Limits = std::numeric_limits<long double>;
  // "4e-4951" is nearest to the smallest denormal, about 3.6e-4951. "0e-9999" is a true zero and
  // has a value, whereas "1e-5000" is not zero and would be lost. Empty text has no value here,
  // unlike in StrToNum.
  struct {
    const char* Text;
    std::optional<long double> Value;
  } const cases[] = {
      {"0.1", 0.1L},
      {"-2.5e-1", -0.25L},
      {"1e4000", 1e4000L},
      {"1.18973149535723176502e+4932", Limits::max()},
      {"3.3621031431120935063e-4932", Limits::min()},
      {"4e-4951", Limits::denorm_min()},
      {"-1e-4940", -1e-4940L},
      {"0e-9999", 0},
      {"1e5000", std::nullopt},
      {"1e-5000", std::nullopt},
      {"inf", std::nullopt},
      {"nan", std::nullopt},
      {"1.5x", std::nullopt},
      {"", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(DecimalValue(c.Text), c.Value) << '"' << c.Text << '"';
}

TEST(NumToStrTest, Table) {
  // Exact halves go to the even digit: 2.5 gives "2", 3.5 gives "4" and 0.125 gives "0.12". A
  // negative count of decimals acts as 0.
  struct {
    int Decimals;
    long double X;
    const char* Text;
  } const cases[] = {
      {2, 1, "1.00"},
      {1, 12, "12.0"},
      {0, 2.5L, "2"},
      {0, 3.5L, "4"},
      {2, 0.125L, "0.12"},
      {3, -1.5L, "-1.500"},
      {-1, 2.4L, "2"},
      {1, 0, "0.0"},
      // Wider than the 20-character field: nothing is cut.
      {2, 1e20L, "100000000000000000000.00"},
  };
  for (const auto& c : cases) EXPECT_EQ(NumToStr(c.Decimals, c.X), c.Text) << double(c.X);
  // The decimals are capped at 64: "1." and 64 digits.
  EXPECT_EQ(NumToStr(1000, 1).size(), 2u + 64u);
}

TEST(MaxMinTest, BothKinds) {
  EXPECT_EQ(Max(int32_t(-3), int32_t(2)), 2);
  EXPECT_EQ(Min(int32_t(-3), int32_t(2)), -3);
  EXPECT_EQ(Max(1.5L, -2.0L), 1.5L);
  EXPECT_EQ(Min(1.5L, -2.0L), -2.0L);
}

TEST(MinMaxTest, TracksExtremesAndWhereTheyWereFirstReached) {
  TMinMaxObj range(1);
  // The extremes start crossed over, so the first value added replaces both.
  EXPECT_EQ(range.Min, 100000000);
  EXPECT_EQ(range.Max, -100000000);
  EXPECT_EQ(range.Index, 0);
  // Positions count from 1, and a tie does not move them: 3 comes at 2 and 4, 9 at 3 and 5, and
  // the earlier place is kept.
  for (int32_t v : {5, 3, 9, 3, 9}) range.Add(v);
  EXPECT_EQ(range.Min, 3);
  EXPECT_EQ(range.MinIndex, 2);
  EXPECT_EQ(range.Max, 9);
  EXPECT_EQ(range.MaxIndex, 3);
  EXPECT_EQ(range.Index, 5);
}

}  // namespace
}  // namespace tavlin
