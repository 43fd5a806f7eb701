// The numeric helpers of the evaluator and the dialogs: the prime table,
// square factors, real powers, greatest common divisors, rounding, and the
// program's own number text.
//
// Number text here is always the program's own format (a '.' decimal point,
// no digit grouping), whatever locale the process runs in; nothing in this
// file reads the user's locale. Rounding is to the nearest integer with
// halves to even. Arithmetic faults raise the `EMathError` kinds below, which
// the evaluator turns into its own messages: Power and GCD never answer an
// infinity, a NaN or a wrapped-around integer.
#pragma once

#include <concepts>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

#include "persist/errors.h"

namespace tavlin {

// The arithmetic faults: a division by zero, an operation without a defined
// result, and a result beyond the range of the type.
class EMathError : public Exception {
public:
  using Exception::Exception;
};
class EZeroDivide : public EMathError {
public:
  using EMathError::EMathError;
};
class EInvalidOp : public EMathError {
public:
  using EMathError::EMathError;
};
class EOverflow : public EMathError {
public:
  using EMathError::EMathError;
};

// The primes from 2 to 10000 in ascending order (1229 of them), sieved once
// on first use.
std::span<const int32_t> PrimeTable();

// The largest r with r * r dividing n, and 1 for every n below 2 (the
// evaluator's "GSF" answers 1 there). Exact over the whole 32-bit range,
// also when a square factor exceeds the prime table.
int32_t SquareFactor(int32_t n);

// base to the power exponent. A negative base takes only (nearly) integral
// exponents, within 1e-7; for any other exponent the result is 0. Zero to a
// negative power raises EZeroDivide, a result beyond the extended range
// EOverflow, a NaN argument EInvalidOp.
long double Power(long double base, long double exponent);

// The greatest common divisor of |a| and |b|. A zero argument raises
// EZeroDivide (both zero: EInvalidOp), a result beyond int64_t EOverflow.
int64_t GCD(int64_t a, int64_t b);

// Round to the nearest integer, halves to even.
long double RoundHalfEven(long double x);
// The same, saturated to the 32-bit or 16-bit range (NaN gives 0): for
// measurements that must fit their stored width whatever was typed. A
// double is rounded in double arithmetic: widening it to long double is
// exact, so the answer is the one the long-double form gives, only
// without the x87 unit. An integer is only saturated.
int32_t RoundToInt32(long double x);
int32_t RoundToInt32(double x);
int16_t RoundToInt16(long double x);
int16_t RoundToInt16(double x);
template <std::integral T>
constexpr int32_t RoundToInt32(T v) {
  if (std::cmp_less(v, INT32_MIN)) return INT32_MIN;
  if (std::cmp_greater(v, INT32_MAX)) return INT32_MAX;
  return static_cast<int32_t>(v);
}
template <std::integral T>
constexpr int16_t RoundToInt16(T v) {
  if (std::cmp_less(v, INT16_MIN)) return INT16_MIN;
  if (std::cmp_greater(v, INT16_MAX)) return INT16_MAX;
  return static_cast<int16_t>(v);
}
// The integer nearest n / d, halves to even, saturated to the 32-bit
// range, in integer arithmetic; 0 for a d that is not positive.
int32_t RoundQuotient(int64_t n, int64_t d);
// An integer saturated to the 16-bit range, for a stored position or
// indent.
int16_t ClampToInt16(int64_t v);
// An extent (a width or height) saturated to 0..32767: a stored extent is
// never negative.
int16_t ClampToExtent16(int64_t v);

// The extended real nearest to text, a number as std::from_chars reads it
// (an optional '-', digits with an optional '.', an optional exponent)
// filling the whole text, denormals included; none for any other text (an
// infinity or a NaN among them) and for a number beyond the extended range
// or so small that it would be 0.
std::optional<long double> DecimalValue(std::string_view text);

// A decimal number in the program's format: optional blanks, an optional
// sign, digits with an optional '.' (digits on at least one side), an
// optional exponent, optional blanks. Anything else, or a value outside the
// extended range, gives no value.
std::optional<long double> ParseDecimal(std::string_view text);

// Tolerant parsing for typed numbers: an empty text is 0 with ok true; a
// leading '.' (also right after a leading '-') gets a 0 in front and a
// trailing '.' is dropped before ParseDecimal. On failure ok is false and
// the result 0.
long double StrToNum(std::string_view text, bool& ok);

// x in fixed notation with `decimals` digits after the point (0 to 64;
// values outside are taken as the nearest of these), no leading blanks.
std::string NumToStr(int decimals, long double x);

// For two values of one arithmetic type (32-bit integers, extended floats).
template <class T>
requires std::is_arithmetic_v<T>
constexpr T Max(T a, T b) {
  return a > b ? a : b;
}
template <class T>
requires std::is_arithmetic_v<T>
constexpr T Min(T a, T b) {
  return a < b ? a : b;
}

}  // namespace tavlin
