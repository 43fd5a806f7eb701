#include "persist/extended_real.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace tavlin {

namespace {

constexpr int Bias = 16383;
constexpr int MantissaBits = 64;
constexpr uint16_t TopExponent = 0x7FFF;
constexpr uint16_t SignBit = 0x8000;
constexpr uint64_t IntegerBit = uint64_t{1} << 63;
constexpr uint64_t QuietBit = uint64_t{1} << 62;

TExtendedBytes Packed(bool negative, uint16_t exponent, uint64_t mantissa) {
  TExtendedBytes bytes;
  for (int i = 0; i < 8; ++i) bytes[i] = static_cast<uint8_t>(mantissa >> (8 * i));
  const uint16_t top = static_cast<uint16_t>((negative ? SignBit : 0) | exponent);
  bytes[8] = static_cast<uint8_t>(top);
  bytes[9] = static_cast<uint8_t>(top >> 8);
  return bytes;
}

}  // namespace

template <class T>
T DecodeExtended(const TExtendedBytes& bytes) {
  uint64_t mantissa = 0;
  for (int i = 0; i < 8; ++i) mantissa |= static_cast<uint64_t>(bytes[i]) << (8 * i);
  const uint16_t top = static_cast<uint16_t>(bytes[8] | (bytes[9] << 8));
  const bool negative = (top & SignBit) != 0;
  const int exponent = top & TopExponent;
  T magnitude;
  // Without its integer bit a number above the denormals is none: the x87
  // unit takes unnormals and pseudo-infinities as invalid operands.
  if (exponent == TopExponent || (exponent != 0 && (mantissa & IntegerBit) == 0))
    magnitude = mantissa == IntegerBit ? std::numeric_limits<T>::infinity() : std::numeric_limits<T>::quiet_NaN();
  else  // a denormal (exponent 0) has the scale of the smallest exponent
    magnitude = std::ldexp(static_cast<T>(mantissa), std::max(exponent, 1) - Bias - (MantissaBits - 1));
  return negative ? -magnitude : magnitude;
}

template <class T>
TExtendedBytes EncodeExtended(T value) {
  const bool negative = std::signbit(value);
  if (std::isnan(value)) return Packed(negative, TopExponent, IntegerBit | QuietBit);
  if (std::isinf(value)) return Packed(negative, TopExponent, IntegerBit);
  if (value == 0) return Packed(negative, 0, 0);
  int power;  // |value| = fraction * 2^power, fraction in [0.5, 1)
  const T fraction = std::frexp(std::fabs(value), &power);
  int exponent = power - 1 + Bias;
  int shift = MantissaBits;
  if (exponent < 1) {  // below the normal range: a denormal
    shift += exponent - 1;
    exponent = 0;
  }
  // Exact for types of at most 64 mantissa bits; wider ones round to even.
  T scaled = std::nearbyint(std::ldexp(fraction, shift));
  if (scaled == std::ldexp(T(1), MantissaBits)) {  // rounded up to the next power of two
    scaled = std::ldexp(T(1), MantissaBits - 1);
    ++exponent;
  } else if (exponent == 0 && scaled == std::ldexp(T(1), MantissaBits - 1)) {
    exponent = 1;  // a denormal that rounded up to the smallest normal
  }
  if (exponent >= TopExponent) return Packed(negative, TopExponent, IntegerBit);
  return Packed(negative, static_cast<uint16_t>(exponent), static_cast<uint64_t>(scaled));
}

template double DecodeExtended<double>(const TExtendedBytes&);
template long double DecodeExtended<long double>(const TExtendedBytes&);
template TExtendedBytes EncodeExtended<double>(double);
template TExtendedBytes EncodeExtended<long double>(long double);

long double ExtendedFromBytes(const TExtendedBytes& bytes) {
  if constexpr (NativeExtended) {
    long double value = 0;  // the padding beyond the ten bytes stays zero
    std::memcpy(&value, bytes.data(), bytes.size());
    return value;
  } else {
    return DecodeExtended<long double>(bytes);
  }
}

TExtendedBytes ExtendedToBytes(long double value) {
  if constexpr (NativeExtended) {
    TExtendedBytes bytes;
    std::memcpy(bytes.data(), &value, bytes.size());
    return bytes;
  } else {
    return EncodeExtended(value);
  }
}

}  // namespace tavlin
