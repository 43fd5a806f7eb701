// The 10-byte extended real of the files: the 80-bit format of the x87
// unit, little-endian: a 64-bit mantissa with an explicit integer bit, then
// a word holding the sign (bit 15) and the 15-bit exponent biased by 16383.
//
// The program holds its numbers as long double. Where long double is that
// very format (GCC and Clang on x86), the ten bytes are the value's own, so
// every stored number loads and saves bit for bit: denormals, infinities,
// NaN payloads and the encodings the unit refuses to compute with alike.
// Elsewhere the portable conversion below serves: a value becomes the
// nearest one of the type (an infinity beyond its range, a quiet NaN of
// the same sign for every NaN) and is written back as the closest
// extended value, which is exact for every value of a type of at most 64
// mantissa bits.
#pragma once

#include <array>
#include <bit>
#include <cstdint>
#include <limits>

namespace tavlin {

using TExtendedBytes = std::array<uint8_t, 10>;

// Whether long double is the stored format itself.
inline constexpr bool NativeExtended =
    std::numeric_limits<long double>::is_iec559 && std::numeric_limits<long double>::digits == 64 &&
    std::numeric_limits<long double>::max_exponent == 16384 && std::endian::native == std::endian::little;

long double ExtendedFromBytes(const TExtendedBytes& bytes);
TExtendedBytes ExtendedToBytes(long double value);

// The portable conversion, by arithmetic on the value, for a floating type
// T (double and long double).
template <class T>
T DecodeExtended(const TExtendedBytes& bytes);
template <class T>
TExtendedBytes EncodeExtended(T value);

}  // namespace tavlin
