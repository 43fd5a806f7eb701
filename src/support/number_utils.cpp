#include "support/number_utils.h"

#include <locale.h>
#include <stdlib.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <limits>
#include <utility>
#include <vector>

namespace tavlin {

namespace {

constexpr int32_t LargestTablePrime = 10000;
// Striking the multiples of every i up to sqrt(10000) leaves only primes.
constexpr int32_t LastSieveFactor = 100;
constexpr int MaxDecimals = 64;

std::vector<int32_t> SievePrimes() {
  std::vector<bool> struck(LargestTablePrime + 1, false);
  // The inner loop can start at i * i, since smaller multiples of i have a smaller factor and are
  // already struck.
  for (int32_t i = 2; i <= LastSieveFactor; ++i)
    for (int32_t j = i * i; j <= LargestTablePrime; j += i) struck[j] = true;
  std::vector<int32_t> primes;
  for (int32_t i = 2; i <= LargestTablePrime; ++i)
    if (!struck[i]) primes.push_back(i);
  return primes;
}

uint64_t Magnitude(int64_t v) {
  return v < 0 ? uint64_t(0) - uint64_t(v) : uint64_t(v);
}

// The conversion to double can round a large m, so the two loops correct the estimate to the exact
// floor of the root. m must not be negative.
int64_t IntegerSquareRoot(int64_t m) {
  auto s = static_cast<int64_t>(std::sqrt(static_cast<double>(m)));
  while (s * s > m) --s;
  while ((s + 1) * (s + 1) <= m) ++s;
  return s;
}

bool IsBlank(char c) {
  return c == ' ' || c == '\t';
}
bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

// Scans [pos, end) for a run of digits and returns how many there were.
size_t SkipDigits(std::string_view text, size_t& pos) {
  size_t start = pos;
  while (pos < text.size() && IsDigit(text[pos])) ++pos;
  return pos - start;
}

template <class T>
T RoundSaturated(long double x) {
  // NaN fails both comparisons below and would reach the cast, which is undefined for it. The
  // range checks also precede the cast: 40000 as int16_t gives 32767.
  if (std::isnan(x)) return 0;
  long double r = RoundHalfEven(x);
  if (r <= static_cast<long double>(std::numeric_limits<T>::min())) return std::numeric_limits<T>::min();
  if (r >= static_cast<long double>(std::numeric_limits<T>::max())) return std::numeric_limits<T>::max();
  return static_cast<T>(r);
}

// Within the range, the integer part t of x is exact in int64_t and so is
// the rest x - t (its bits are x's own), which decides the rounding.
template <class T>
T RoundDoubleSaturated(double x) {
  if (std::isnan(x)) return 0;
  if (x <= static_cast<double>(std::numeric_limits<T>::min())) return std::numeric_limits<T>::min();
  if (x >= static_cast<double>(std::numeric_limits<T>::max())) return std::numeric_limits<T>::max();
  auto t = static_cast<int64_t>(x);
  const double rest = x - static_cast<double>(t);
  if (rest > 0.5 || (rest == 0.5 && (t & 1) != 0))
    ++t;
  else if (rest < -0.5 || (rest == -0.5 && (t & 1) != 0))
    --t;
  return static_cast<T>(t);
}

}  // namespace

std::span<const int32_t> PrimeTable() {
  static const std::vector<int32_t> primes = SievePrimes();
  return primes;
}

// For 72, the prime 2 divides three times and contributes one 2, leaving 9; the prime 3 divides
// twice and contributes 3. The result is 6, and 72 = 36 * 2.
int32_t SquareFactor(int32_t n) {
  if (n < 2) return 1;
  int64_t rest = n;
  int64_t result = 1;
  for (int32_t p : PrimeTable()) {
    // Past sqrt(rest) what is left is 1 or a prime: no further square.
    if (int64_t(p) * p > rest) break;
    for (int divisions = 1; rest % p == 0; ++divisions) {
      rest /= p;
      // Every second division completes a pair p * p, which puts one p into the root.
      if (divisions % 2 == 0) result *= p;
    }
  }
  // A rest above 1 has only prime factors beyond the table; within 32 bits
  // that is at most two of them, so it holds a square only as q * q.
  int64_t root = IntegerSquareRoot(rest);
  if (root > 1 && root * root == rest) result *= root;
  return static_cast<int32_t>(result);
}

long double Power(long double base, long double exponent) {
  if (std::isnan(base) || std::isnan(exponent)) throw EInvalidOp("Power - Invalid argument");
  long double result = 0;
  if (base > 0) {
    result = std::pow(base, exponent);
  } else if (base == 0) {
    if (exponent < 0) throw EZeroDivide("Power - Zero to a negative power");
    return exponent == 0 ? 1 : 0;
  } else {
    // The power is taken of the positive base with the rounded exponent, and an odd exponent
    // restores the sign: -2 to the power 3 is -(2^3) = -8.
    long double n = RoundHalfEven(exponent);
    // Written as a negation so that an infinite exponent, whose difference is NaN, also gives 0.
    if (!(std::fabs(n - exponent) < 1e-7L)) return 0;
    result = std::pow(-base, n);
    if (std::fmod(n, 2) != 0) result = -result;
  }
  if (std::isinf(result)) throw EOverflow("Power - Overflow");
  return result;
}

// Euclid's algorithm on the magnitudes: 18 and 12 leave 6, then 12 and 6 leave 0, so the answer is
// 6.
int64_t GCD(int64_t a, int64_t b) {
  if (a == 0 && b == 0) throw EInvalidOp("GCD - Both arguments are zero");
  if (a == 0 || b == 0) throw EZeroDivide("GCD - Zero argument");
  uint64_t larger = Magnitude(a), smaller = Magnitude(b);
  if (larger < smaller) std::swap(larger, smaller);
  while (uint64_t rest = larger % smaller) {
    larger = smaller;
    smaller = rest;
  }
  // Happens only when both arguments are the lowest int64_t, whose common divisor is 2^63.
  if (smaller > uint64_t(std::numeric_limits<int64_t>::max())) throw EOverflow("GCD - Overflow");
  return static_cast<int64_t>(smaller);
}

long double RoundHalfEven(long double x) {
  if (!std::isfinite(x)) return x;
  const long double lower = std::floor(x);
  const long double fraction = x - lower;
  if (fraction != 0.5L) return fraction < 0.5L ? lower : lower + 1;
  // A half: to the even neighbour (halving an integer is exact).
  const long double half = lower / 2;
  return std::floor(half) == half ? lower : lower + 1;
}

int32_t RoundToInt32(long double x) {
  return RoundSaturated<int32_t>(x);
}
int32_t RoundToInt32(double x) {
  return RoundDoubleSaturated<int32_t>(x);
}
int16_t RoundToInt16(long double x) {
  return RoundSaturated<int16_t>(x);
}
int16_t RoundToInt16(double x) {
  return RoundDoubleSaturated<int16_t>(x);
}

int32_t RoundQuotient(int64_t n, int64_t d) {
  if (d <= 0) return 0;
  // Floor division, so that the rest r lies in 0..d-1 for either sign.
  int64_t q = n / d, r = n % d;
  if (r < 0) {
    --q;
    r += d;
  }
  if (r > d - r || (r == d - r && (q & 1) != 0)) ++q;
  return RoundToInt32(q);
}

int16_t ClampToInt16(int64_t v) {
  return static_cast<int16_t>(std::clamp<int64_t>(v, INT16_MIN, INT16_MAX));
}
int16_t ClampToExtent16(int64_t v) {
  return static_cast<int16_t>(std::clamp<int64_t>(v, 0, INT16_MAX));
}

std::optional<long double> DecimalValue(std::string_view text) {
  long double value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (end != text.data() + text.size()) return std::nullopt;
  if (error == std::errc()) return std::isfinite(value) ? std::optional(value) : std::nullopt;
  if (error != std::errc::result_out_of_range) return std::nullopt;
  // from_chars refuses the denormals as well as what lies beyond the range;
  // the C library's reading, in its own locale, tells them apart.
  static const locale_t CLocale = newlocale(LC_ALL_MASK, "C", nullptr);
  if (!CLocale) return std::nullopt;
  const std::string copy(text);
  char* stop = nullptr;
  value = strtold_l(copy.c_str(), &stop, CLocale);
  if (stop != copy.c_str() + copy.size() || value == 0 || !std::isfinite(value)) return std::nullopt;
  return value;
}

std::optional<long double> ParseDecimal(std::string_view text) {
  size_t first = 0, last = text.size();
  while (first < last && IsBlank(text[first])) ++first;
  while (last > first && IsBlank(text[last - 1])) --last;
  std::string_view core = text.substr(first, last - first);

  size_t pos = 0;
  if (pos < core.size() && (core[pos] == '+' || core[pos] == '-')) ++pos;
  size_t digits = SkipDigits(core, pos);
  if (pos < core.size() && core[pos] == '.') {
    ++pos;
    digits += SkipDigits(core, pos);
  }
  if (digits == 0) return std::nullopt;
  if (pos < core.size() && (core[pos] == 'e' || core[pos] == 'E')) {
    ++pos;
    if (pos < core.size() && (core[pos] == '+' || core[pos] == '-')) ++pos;
    if (SkipDigits(core, pos) == 0) return std::nullopt;
  }
  if (pos != core.size()) return std::nullopt;

  // from_chars is locale-independent but takes no '+'.
  if (core.front() == '+') core.remove_prefix(1);
  return DecimalValue(core);
}

long double StrToNum(std::string_view text, bool& ok) {
  ok = true;
  if (text.empty()) return 0;
  std::string fixed(text);
  if (fixed.front() == '.')
    fixed.insert(0, "0");
  else if (fixed.starts_with("-."))
    fixed.insert(1, "0");
  // Runs after the insertion above, so "." becomes "0." and then "0", which reads as 0 with ok
  // true.
  if (fixed.back() == '.') fixed.pop_back();
  std::optional<long double> value = ParseDecimal(fixed);
  ok = value.has_value();
  return value.value_or(0);
}

std::string NumToStr(int decimals, long double x) {
  decimals = decimals < 0 ? 0 : decimals > MaxDecimals ? MaxDecimals : decimals;
  // Room for every digit of the largest extended value in fixed notation.
  std::array<char, 5000 + MaxDecimals> buffer;
  auto [end, error] =
      std::to_chars(buffer.data(), buffer.data() + buffer.size(), x, std::chars_format::fixed, decimals);
  if (error != std::errc()) throw Exception("NumToStr - Number too long");
  // to_chars writes no terminating zero, so the end pointer sets the length.
  return std::string(buffer.data(), end);
}

}  // namespace tavlin
