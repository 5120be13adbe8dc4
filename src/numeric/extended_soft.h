#pragma once

#include <bit>
#include <concepts>
#include <cstdint>
#include <type_traits>

#include "numeric/extended_bits.h"
#include "numeric/uint128_pair.h"

namespace quorvel {

// The x87 80-bit extended format computed on integers, for processors that lack it: a 64-bit
// significand, a 15-bit exponent, round to nearest even, extended subnormals, infinities, signed
// zeros and the x87's quiet NaNs. Every result is the one an x87 at 64-bit precision gives, bit
// for bit.
//
// Values are kept unpacked between operations (the significand normalised, the exponent
// unbiased and unbounded below), so that the common case, normal operands with a normal result,
// takes no unpacking, one 128-bit sum, product or quotient and one rounding, all inline.
//
// The 128-bit intermediates are of the type UInt128: the compiler's unsigned __int128 where it
// has one (64-bit targets), else UInt128Pair, two 64-bit halves with the same operations. The
// code is the same for both, so both give the same bits; SoftExtended below is the one a build
// uses.
template <typename UInt128>
class BasicSoftExtended {
 public:
  constexpr BasicSoftExtended() = default;
  constexpr BasicSoftExtended(double value) { *this = FromDouble(value); }
  template <std::integral Integer>
  constexpr BasicSoftExtended(Integer value) {
    using Unsigned = std::make_unsigned_t<Integer>;
    const bool negative = value < 0;
    const auto magnitude = static_cast<std::uint64_t>(
        negative ? Unsigned(0) - static_cast<Unsigned>(value) : static_cast<Unsigned>(value));
    *this = FromUint64(negative, magnitude);
  }

  // Rounded once, to nearest even, with double's subnormals and overflow.
  constexpr explicit operator double() const {
    if (kind_ == Kind::kFinite && exponent_ >= kDoubleMinExponent &&
        exponent_ <= kDoubleMaxExponent) {
      std::uint64_t kept = significand_ >> 11;
      const std::uint64_t rest = significand_ & 0x7FF;
      if (rest > 0x400 || (rest == 0x400 && (kept & 1) != 0)) {
        ++kept;
      }
      // A carry out of the 53 bits lands in the exponent field, as it should.
      const auto biased = static_cast<std::uint64_t>(exponent_ + 1022);
      const std::uint64_t bits =
          (negative_ ? kDoubleSign : 0) + (biased << 52) + kept;  // kept includes the hidden bit
      return std::bit_cast<double>(bits);
    }
    return std::bit_cast<double>(ToDoubleBitsSlow());
  }
  // The whole part of a value from 0 to below 2^64.
  constexpr std::uint64_t ToUint64() const {
    if (kind_ != Kind::kFinite || negative_ || exponent_ < 0) {
      return 0;
    }
    return exponent_ >= 63 ? significand_ : significand_ >> (63 - exponent_);
  }

  ExtendedBits Bits() const;
  static BasicSoftExtended FromBits(ExtendedBits bits);

  friend BasicSoftExtended operator+(BasicSoftExtended a, BasicSoftExtended b) {
    return Add(a, b, false);
  }
  friend BasicSoftExtended operator-(BasicSoftExtended a, BasicSoftExtended b) {
    return Add(a, b, true);
  }
  friend BasicSoftExtended operator*(BasicSoftExtended a, BasicSoftExtended b) {
    if (a.kind_ == Kind::kFinite && b.kind_ == Kind::kFinite) {
      UInt128 product = UInt128{a.significand_} * b.significand_;  // from 2^126 to below 2^128
      const int shift = static_cast<int>(1 - static_cast<std::uint64_t>(product >> 127));
      product <<= shift;
      return Round(a.negative_ != b.negative_, a.exponent_ + b.exponent_ + 1 - shift, product,
                   false);
    }
    return MultiplySpecial(a, b);
  }
  friend BasicSoftExtended operator/(BasicSoftExtended a, BasicSoftExtended b) {
    if (a.kind_ == Kind::kFinite && b.kind_ == Kind::kFinite) {
      return DivideFinite(a, b);
    }
    return DivideSpecial(a, b);
  }
  friend constexpr BasicSoftExtended operator-(BasicSoftExtended a) {
    a.negative_ = !a.negative_;
    return a;
  }
  BasicSoftExtended& operator+=(BasicSoftExtended b) { return *this = *this + b; }
  BasicSoftExtended& operator-=(BasicSoftExtended b) { return *this = *this - b; }
  BasicSoftExtended& operator*=(BasicSoftExtended b) { return *this = *this * b; }
  BasicSoftExtended& operator/=(BasicSoftExtended b) { return *this = *this / b; }

  friend constexpr bool operator==(BasicSoftExtended a, BasicSoftExtended b) {
    return Compare(a, b) == Order::kEqual;
  }
  friend constexpr bool operator!=(BasicSoftExtended a, BasicSoftExtended b) {
    return Compare(a, b) != Order::kEqual;
  }
  friend constexpr bool operator<(BasicSoftExtended a, BasicSoftExtended b) {
    return Compare(a, b) == Order::kLess;
  }
  friend constexpr bool operator<=(BasicSoftExtended a, BasicSoftExtended b) {
    const Order order = Compare(a, b);
    return order == Order::kLess || order == Order::kEqual;
  }
  friend constexpr bool operator>(BasicSoftExtended a, BasicSoftExtended b) {
    return Compare(a, b) == Order::kGreater;
  }
  friend constexpr bool operator>=(BasicSoftExtended a, BasicSoftExtended b) {
    const Order order = Compare(a, b);
    return order == Order::kGreater || order == Order::kEqual;
  }

  friend BasicSoftExtended Sqrt(BasicSoftExtended a) { return SquareRoot(a); }
  friend constexpr BasicSoftExtended Abs(BasicSoftExtended a) {
    a.negative_ = false;
    return a;
  }

 private:
  enum class Kind : std::uint8_t { kZero, kFinite, kInfinite, kNaN };
  enum class Order : std::uint8_t { kLess, kEqual, kGreater, kUnordered };

  // The exponents of the normal numbers: below the least the quantum stays at 2^(-16382-63).
  static constexpr int kMinExponent = -16382;
  static constexpr int kMaxExponent = 16383;
  static constexpr int kDoubleMinExponent = -1022;
  static constexpr int kDoubleMaxExponent = 1023;
  static constexpr std::uint64_t kIntegerBit = std::uint64_t{1} << 63;
  static constexpr std::uint64_t kDoubleSign = std::uint64_t{1} << 63;

  static constexpr BasicSoftExtended Make(Kind kind, bool negative, int exponent = 0,
                                          std::uint64_t significand = 0) {
    BasicSoftExtended x;
    x.kind_ = kind;
    x.negative_ = negative;
    x.exponent_ = exponent;
    x.significand_ = significand;
    return x;
  }

  static constexpr BasicSoftExtended FromUint64(bool negative, std::uint64_t magnitude) {
    if (magnitude == 0) {
      return Make(Kind::kZero, false);
    }
    const int zeros = std::countl_zero(magnitude);
    return Make(Kind::kFinite, negative, 63 - zeros, magnitude << zeros);
  }

  static constexpr BasicSoftExtended FromDouble(double value) {
    const auto bits = std::bit_cast<std::uint64_t>(value);
    const bool negative = (bits & kDoubleSign) != 0;
    const auto biased = static_cast<int>((bits >> 52) & 0x7FF);
    const std::uint64_t fraction = bits & ((std::uint64_t{1} << 52) - 1);
    if (biased == 0x7FF) {
      // An x87 loads a signalling NaN as the quiet one.
      return fraction == 0 ? Make(Kind::kInfinite, negative, 0, kIntegerBit)
                           : Make(Kind::kNaN, negative, 0,
                                  kIntegerBit | (std::uint64_t{1} << 62) | (fraction << 11));
    }
    if (biased == 0) {
      if (fraction == 0) {
        return Make(Kind::kZero, negative);
      }
      const int zeros = std::countl_zero(fraction);
      return Make(Kind::kFinite, negative, 63 - zeros - 1074, fraction << zeros);
    }
    return Make(Kind::kFinite, negative, biased - 1023,
                (fraction | (std::uint64_t{1} << 52)) << 11);
  }

  // r (its top bit set) times 2^(exponent - 127), and below it nothing or, when `sticky`, a
  // little more: rounded to 64 bits, to nearest even.
  static BasicSoftExtended Round(bool negative, int exponent, UInt128 r, bool sticky) {
    if (exponent >= kMinExponent && exponent <= kMaxExponent) {
      auto kept = static_cast<std::uint64_t>(r >> 64);
      const auto rest = static_cast<std::uint64_t>(r);
      if (rest > kIntegerBit || (rest == kIntegerBit && (sticky || (kept & 1) != 0))) {
        if (++kept == 0) {
          return RoundedUpPastTheTop(negative, exponent);
        }
      }
      return Make(Kind::kFinite, negative, exponent, kept);
    }
    return RoundOutOfRange(negative, exponent, r, sticky);
  }

  static BasicSoftExtended Add(BasicSoftExtended a, BasicSoftExtended b, bool subtract) {
    if (a.kind_ == Kind::kFinite && b.kind_ == Kind::kFinite) {
      b.negative_ = b.negative_ != subtract;
      if (a.exponent_ < b.exponent_ ||
          (a.exponent_ == b.exponent_ && a.significand_ < b.significand_)) {
        const BasicSoftExtended larger = b;
        b = a;
        a = larger;
      }
      const UInt128 top = UInt128{a.significand_} << 63;
      const unsigned distance = static_cast<unsigned>(a.exponent_ - b.exponent_);
      UInt128 other;
      if (distance < 64) [[likely]] {
        other = (UInt128{b.significand_} << 63) >> distance;  // nothing is shifted out
      } else {
        // The bits shifted out only tell that something was there: jammed into the lowest bit,
        // far below the rounding position, they round as the exact value would.
        other = JammedRightShift(b.significand_, distance);
      }
      const UInt128 sum = a.negative_ == b.negative_ ? top + other : top - other;
      if (sum == 0) {
        return Make(Kind::kZero, false);  // an exact cancellation is +0
      }
      const int zeros = CountLeadingZeros(sum);
      return Round(a.negative_, a.exponent_ + 1 - zeros, sum << zeros, false);
    }
    return AddSpecial(a, b, subtract);
  }

  static BasicSoftExtended DivideFinite(BasicSoftExtended a, BasicSoftExtended b) {
    const UInt128 dividend = UInt128{a.significand_} << 64;
    const UInt128 quotient = dividend / b.significand_;  // from 2^63 to below 2^65
    const auto remainder = static_cast<std::uint64_t>(dividend - quotient * b.significand_);
    const bool negative = a.negative_ != b.negative_;
    const int exponent = a.exponent_ - b.exponent_;
    if ((quotient >> 64) != 0) {
      return Round(negative, exponent, quotient << 63, remainder != 0);
    }
    // Only 64 bits: the next one is whether twice the remainder reaches the divisor.
    const bool half = remainder >= b.significand_ - remainder;
    const std::uint64_t left = half ? remainder - (b.significand_ - remainder) : remainder;
    return Round(negative, exponent - 1, (quotient << 64) | (UInt128{half} << 63), left != 0);
  }

  static constexpr Order Compare(BasicSoftExtended a, BasicSoftExtended b) {
    if (a.kind_ == Kind::kNaN || b.kind_ == Kind::kNaN) {
      return Order::kUnordered;
    }
    const bool aNegative = a.negative_ && a.kind_ != Kind::kZero;
    const bool bNegative = b.negative_ && b.kind_ != Kind::kZero;
    if (aNegative != bNegative) {
      return aNegative ? Order::kLess : Order::kGreater;
    }
    Order magnitude = Order::kEqual;
    if (a.kind_ != b.kind_) {
      magnitude = a.kind_ < b.kind_ ? Order::kLess : Order::kGreater;
    } else if (a.kind_ == Kind::kFinite) {
      if (a.exponent_ != b.exponent_) {
        magnitude = a.exponent_ < b.exponent_ ? Order::kLess : Order::kGreater;
      } else if (a.significand_ != b.significand_) {
        magnitude = a.significand_ < b.significand_ ? Order::kLess : Order::kGreater;
      }
    }
    if (aNegative && magnitude != Order::kEqual) {
      return magnitude == Order::kLess ? Order::kGreater : Order::kLess;
    }
    return magnitude;
  }

  // significand * 2^63 shifted right by 64 or more, what is lost kept as the lowest bit.
  static UInt128 JammedRightShift(std::uint64_t significand, unsigned distance) {
    if (distance >= 127) {
      return 1;
    }
    const unsigned shift = distance - 63;  // from 1 to 63, of the significand itself
    const std::uint64_t kept = significand >> shift;
    const bool lost = (significand << (64 - shift)) != 0;
    return UInt128{kept} | (lost ? 1 : 0);
  }

  static int CountLeadingZeros(UInt128 x) {
    const auto high = static_cast<std::uint64_t>(x >> 64);
    return high != 0 ? std::countl_zero(high)
                     : 64 + std::countl_zero(static_cast<std::uint64_t>(x));
  }

  // The rare paths, out of line: special operands, results outside the normal range.
  static BasicSoftExtended RoundedUpPastTheTop(bool negative, int exponent);
  static BasicSoftExtended RoundOutOfRange(bool negative, int exponent, UInt128 r, bool sticky);
  static BasicSoftExtended AddSpecial(BasicSoftExtended a, BasicSoftExtended b, bool subtract);
  static BasicSoftExtended MultiplySpecial(BasicSoftExtended a, BasicSoftExtended b);
  static BasicSoftExtended DivideSpecial(BasicSoftExtended a, BasicSoftExtended b);
  static BasicSoftExtended QuietNaN(BasicSoftExtended a, BasicSoftExtended b);
  static BasicSoftExtended DefaultNaN();
  static BasicSoftExtended SquareRoot(BasicSoftExtended a);
  std::uint64_t ToDoubleBitsSlow() const;

  // Finite: the value is significand * 2^(exponent - 63), the significand's top bit set. NaN: the
  // x87 significand. Infinite: the integer bit alone.
  std::uint64_t significand_ = 0;
  std::int32_t exponent_ = 0;
  bool negative_ = false;
  Kind kind_ = Kind::kZero;
};

// The form on pairs of 64-bit halves is built everywhere, so that a 64-bit build's tests can
// compare it with the one on the compiler's 128-bit integers; QUORVEL_EXTENDED_PAIRS makes it the
// build's own.
using SoftExtendedOnPairs = BasicSoftExtended<UInt128Pair>;
extern template class BasicSoftExtended<UInt128Pair>;
#if defined(__SIZEOF_INT128__)
__extension__ typedef unsigned __int128 CompilerUInt128;
using SoftExtendedOnInt128 = BasicSoftExtended<CompilerUInt128>;
extern template class BasicSoftExtended<CompilerUInt128>;
#endif

#if defined(__SIZEOF_INT128__) && !defined(QUORVEL_EXTENDED_PAIRS)
using SoftExtended = SoftExtendedOnInt128;
#else
using SoftExtended = SoftExtendedOnPairs;
#endif

}  // namespace quorvel
