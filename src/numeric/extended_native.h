/*
 * Carries a long double through arithmetic, comparison and conversion behind the same interface as
 * the software type, so formulas compile against either. Doubles and integers enter through
 * implicit constructors, results of operators pass through Wrap at full width, and the way back to
 * double is explicit, so precision is not dropped by accident. Bits and FromBits exchange the raw
 * image, for comparing results across the two implementations.
 */
#pragma once

#include <cmath>
#include <concepts>
#include <cstdint>
#include <cstring>
#include <limits>

#include "numeric/extended_bits.h"

namespace quorvel {

// Both tests are needed: IEEE quad has the same max_exponent, 16384, but 113 digits, while a long
// double that is plain double has 53 and 1024.
static_assert(std::numeric_limits<long double>::digits == 64 &&
                  std::numeric_limits<long double>::max_exponent == 16384,
              "the native extended type needs long double to be the x87 80-bit format");

// The extended format on a processor that has it (the x87 of x86-64 and i386): a thin wrapper
// whose every operation is the one long double instruction, so that results and speed are those
// of long double itself.
class NativeExtended {
 public:
  // Leaves the value uninitialised, unlike SoftExtended, which starts at zero; assign before
  // reading.
  NativeExtended() = default;
  constexpr NativeExtended(double value) : value_(value) {}
  // Without this overload an integer would go through double and lose bits above 2^53: 2^53 + 1
  // would arrive as 2^53. The 64-bit significand holds it exactly.
  template <std::integral Integer>
  constexpr NativeExtended(Integer value) : value_(static_cast<long double>(value)) {}

  // Rounded once, to nearest even, with double's subnormals and overflow.
  constexpr explicit operator double() const { return static_cast<double>(value_); }
  // The whole part of a value from 0 to below 2^64.
  std::uint64_t ToUint64() const { return static_cast<std::uint64_t>(value_); }

  // Copies just the ten bytes that carry the value; a long double is stored in 12 or 16, and the
  // padding must not take part in a comparison.
  ExtendedBits Bits() const {
    ExtendedBits bits;
    std::memcpy(&bits.significand, &value_, sizeof bits.significand);
    std::memcpy(&bits.signExponent, reinterpret_cast<const char*>(&value_) + 8,
                sizeof bits.signExponent);
    return bits;
  }
  static NativeExtended FromBits(ExtendedBits bits) {
    NativeExtended x(0);
    std::memcpy(&x.value_, &bits.significand, sizeof bits.significand);
    std::memcpy(reinterpret_cast<char*>(&x.value_) + 8, &bits.signExponent,
                sizeof bits.signExponent);
    return x;
  }

  friend constexpr NativeExtended operator+(NativeExtended a, NativeExtended b) {
    return Wrap(a.value_ + b.value_);
  }
  friend constexpr NativeExtended operator-(NativeExtended a, NativeExtended b) {
    return Wrap(a.value_ - b.value_);
  }
  friend constexpr NativeExtended operator*(NativeExtended a, NativeExtended b) {
    return Wrap(a.value_ * b.value_);
  }
  friend constexpr NativeExtended operator/(NativeExtended a, NativeExtended b) {
    return Wrap(a.value_ / b.value_);
  }
  friend constexpr NativeExtended operator-(NativeExtended a) { return Wrap(-a.value_); }
  NativeExtended& operator+=(NativeExtended b) { return *this = *this + b; }
  NativeExtended& operator-=(NativeExtended b) { return *this = *this - b; }
  NativeExtended& operator*=(NativeExtended b) { return *this = *this * b; }
  NativeExtended& operator/=(NativeExtended b) { return *this = *this / b; }

  friend constexpr bool operator==(NativeExtended a, NativeExtended b) {
    return a.value_ == b.value_;
  }
  friend constexpr bool operator!=(NativeExtended a, NativeExtended b) {
    return a.value_ != b.value_;
  }
  friend constexpr bool operator<(NativeExtended a, NativeExtended b) {
    return a.value_ < b.value_;
  }
  friend constexpr bool operator<=(NativeExtended a, NativeExtended b) {
    return a.value_ <= b.value_;
  }
  friend constexpr bool operator>(NativeExtended a, NativeExtended b) {
    return a.value_ > b.value_;
  }
  friend constexpr bool operator>=(NativeExtended a, NativeExtended b) {
    return a.value_ >= b.value_;
  }

  friend NativeExtended Sqrt(NativeExtended a) { return Wrap(std::sqrt(a.value_)); }
  friend NativeExtended Abs(NativeExtended a) { return Wrap(std::fabs(a.value_)); }

 private:
  // Sets the member directly because NativeExtended(value) would choose the double constructor and
  // silently round the result to 53 bits.
  static constexpr NativeExtended Wrap(long double value) {
    NativeExtended x(0);
    x.value_ = value;
    return x;
  }

  long double value_;
};

}  // namespace quorvel
