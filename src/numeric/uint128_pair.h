#pragma once

#include <bit>
#include <compare>
#include <cstdint>

namespace quorvel {

// An unsigned 128-bit integer as two 64-bit halves, for compilers that have no unsigned
// __int128 (those of 32-bit targets): the operations the software extended type does on its
// wide intermediates, with the meaning they have on unsigned __int128, so that the same code
// runs on either and gives the same bits. Shifts take counts from 0 to 127, as the built-in
// type's do; products keep their low 128 bits; the divisor of a quotient fits 64 bits.
//
// The products are formed from 32-bit halves, which a 32-bit processor multiplies in one
// instruction each, and a quotient digit by digit, 32 bits at a time.
class UInt128Pair {
 public:
  constexpr UInt128Pair() = default;
  constexpr UInt128Pair(std::uint64_t low) : low_(low) {}

  static constexpr UInt128Pair FromHalves(std::uint64_t high, std::uint64_t low) {
    UInt128Pair x;
    x.high_ = high;
    x.low_ = low;
    return x;
  }
  constexpr std::uint64_t High() const { return high_; }
  constexpr std::uint64_t Low() const { return low_; }

  constexpr explicit operator std::uint64_t() const { return low_; }
  // Rounded to nearest even, as the conversion of unsigned __int128 is.
  constexpr explicit operator double() const {
    if (high_ == 0) {
      return static_cast<double>(low_);
    }
    // The top 64 bits, the rest folded into the lowest of them: far below double's rounding
    // place, it rounds as the whole would.
    const int zeros = std::countl_zero(high_);
    const UInt128Pair top = *this << zeros;
    const double scaled = static_cast<double>(top.high_ | (top.low_ != 0 ? 1 : 0));
    return scaled * static_cast<double>(std::uint64_t{1} << (63 - zeros)) * 2.0;
  }

  friend constexpr bool operator==(const UInt128Pair&, const UInt128Pair&) = default;
  friend constexpr std::strong_ordering operator<=>(const UInt128Pair&,
                                                    const UInt128Pair&) = default;

  friend constexpr UInt128Pair operator+(UInt128Pair a, UInt128Pair b) {
    const std::uint64_t low = a.low_ + b.low_;
    return FromHalves(a.high_ + b.high_ + (low < a.low_ ? 1 : 0), low);
  }
  friend constexpr UInt128Pair operator-(UInt128Pair a, UInt128Pair b) {
    return FromHalves(a.high_ - b.high_ - (a.low_ < b.low_ ? 1 : 0), a.low_ - b.low_);
  }
  // The low 128 bits of the product.
  friend constexpr UInt128Pair operator*(UInt128Pair a, UInt128Pair b) {
    UInt128Pair product = WideProduct(a.low_, b.low_);
    product.high_ += a.high_ * b.low_ + a.low_ * b.high_;
    return product;
  }
  friend constexpr UInt128Pair operator/(UInt128Pair a, std::uint64_t divisor) {
    std::uint64_t high = 0;
    std::uint64_t rest = a.high_;
    if (rest >= divisor) {
      // A normalised divisor, the only kind the extended format divides by, goes at most once.
      high = (divisor >> 63) != 0 ? 1 : rest / divisor;
      rest -= high * divisor;
    }
    return FromHalves(high, DivideStep(rest, a.low_, divisor));
  }
  friend constexpr UInt128Pair operator|(UInt128Pair a, UInt128Pair b) {
    return FromHalves(a.high_ | b.high_, a.low_ | b.low_);
  }
  friend constexpr UInt128Pair operator<<(UInt128Pair a, int count) {
    if (count == 0) {
      return a;
    }
    if (count < 64) {
      return FromHalves((a.high_ << count) | (a.low_ >> (64 - count)), a.low_ << count);
    }
    return FromHalves(a.low_ << (count - 64), 0);
  }
  friend constexpr UInt128Pair operator>>(UInt128Pair a, int count) {
    if (count == 0) {
      return a;
    }
    if (count < 64) {
      return FromHalves(a.high_ >> count, (a.low_ >> count) | (a.high_ << (64 - count)));
    }
    return FromHalves(0, a.high_ >> (count - 64));
  }
  constexpr UInt128Pair& operator<<=(int count) { return *this = *this << count; }
  constexpr UInt128Pair& operator>>=(int count) { return *this = *this >> count; }

 private:
  static constexpr std::uint64_t kLow32 = 0xFFFFFFFF;

  // The whole product of two 64-bit integers from the four products of their 32-bit halves,
  // each one multiply instruction of 32 by 32 bits on a 32-bit processor.
  static constexpr UInt128Pair WideProduct(std::uint64_t a, std::uint64_t b) {
    const auto aLow = static_cast<std::uint32_t>(a);
    const auto aHigh = static_cast<std::uint32_t>(a >> 32);
    const auto bLow = static_cast<std::uint32_t>(b);
    const auto bHigh = static_cast<std::uint32_t>(b >> 32);
    const std::uint64_t lowLow = std::uint64_t{aLow} * bLow;
    const std::uint64_t highLow = std::uint64_t{aHigh} * bLow;
    const std::uint64_t lowHigh = std::uint64_t{aLow} * bHigh;
    const std::uint64_t highHigh = std::uint64_t{aHigh} * bHigh;
    // At most (2^32 - 1) * 2 + (2^32 - 1)^2 = 2^64 - 1: the middle column cannot overflow.
    const std::uint64_t middle = (lowLow >> 32) + (highLow & kLow32) + lowHigh;
    return FromHalves(highHigh + (highLow >> 32) + (middle >> 32),
                      (middle << 32) | (lowLow & kLow32));
  }

  // (high * 2^64 + low) / divisor for high < divisor, so that the quotient fits 64 bits: long
  // division in 32-bit digits (Knuth's algorithm D), the divisor shifted until its top bit is set
  // so that each estimated digit is at most two too large.
  static constexpr std::uint64_t DivideStep(std::uint64_t high, std::uint64_t low,
                                            std::uint64_t divisor) {
    const int shift = std::countl_zero(divisor);
    divisor <<= shift;
    if (shift != 0) {
      high = (high << shift) | (low >> (64 - shift));
      low <<= shift;
    }
    const std::uint64_t divisorHigh = divisor >> 32;
    const std::uint64_t divisorLow = divisor & kLow32;
    const std::uint64_t first = QuotientDigit(high, low >> 32, divisorHigh, divisorLow);
    // What is left after the first digit is below the divisor, and fits 64 bits.
    const std::uint64_t rest = (high << 32) + (low >> 32) - first * divisor;
    const std::uint64_t second = QuotientDigit(rest, low & kLow32, divisorHigh, divisorLow);
    return (first << 32) | second;
  }

  // The next 32-bit digit of the quotient of (partial * 2^32 + digit) by the normalised divisor,
  // where partial is below the divisor: estimated from the divisor's top half, then corrected.
  static constexpr std::uint64_t QuotientDigit(std::uint64_t partial, std::uint64_t digit,
                                               std::uint64_t divisorHigh,
                                               std::uint64_t divisorLow) {
    std::uint64_t quotient = partial / divisorHigh;
    std::uint64_t remainder = partial - quotient * divisorHigh;
    while (quotient > kLow32 || quotient * divisorLow > ((remainder << 32) | digit)) {
      --quotient;
      remainder += divisorHigh;
      if (remainder > kLow32) {
        break;
      }
    }
    return quotient;
  }

  std::uint64_t high_ = 0;
  std::uint64_t low_ = 0;
};

}  // namespace quorvel
