#include "numeric/extended_soft.h"

#include <cmath>

namespace quorvel {

namespace {

constexpr std::uint64_t kQuietBit = std::uint64_t{1} << 62;
constexpr int kExponentBias = 16383;

}  // namespace

// All ones rounded up: the next power of two.
template <typename UInt128>
BasicSoftExtended<UInt128> BasicSoftExtended<UInt128>::RoundedUpPastTheTop(bool negative,
                                                                           int exponent) {
  if (exponent == kMaxExponent) {
    return Make(Kind::kInfinite, negative, 0, kIntegerBit);
  }
  return Make(Kind::kFinite, negative, exponent + 1, kIntegerBit);
}

// Beyond the largest exponent is an overflow, to infinity in this rounding; below the least the
// value is rounded at the subnormal quantum, once, and may come out zero or the least normal.
template <typename UInt128>
BasicSoftExtended<UInt128> BasicSoftExtended<UInt128>::RoundOutOfRange(bool negative, int exponent,
                                                                       UInt128 r, bool sticky) {
  if (exponent > kMaxExponent) {
    return Make(Kind::kInfinite, negative, 0, kIntegerBit);
  }
  const int shift = kMinExponent - exponent;
  if (shift >= 128) {
    sticky = sticky || r != 0;
    r = 0;
  } else {
    sticky = sticky || (r << (128 - shift)) != 0;
    r >>= shift;
  }
  auto kept = static_cast<std::uint64_t>(r >> 64);
  const auto rest = static_cast<std::uint64_t>(r);
  if (rest > kIntegerBit || (rest == kIntegerBit && (sticky || (kept & 1) != 0))) {
    ++kept;  // cannot carry out: the shift left the top bit clear
  }
  if (kept == 0) {
    return Make(Kind::kZero, negative);
  }
  const int zeros = std::countl_zero(kept);
  return Make(Kind::kFinite, negative, kMinExponent - zeros, kept << zeros);
}

// The x87's answer to an invalid operation: the negative quiet NaN it calls indefinite.
template <typename UInt128>
BasicSoftExtended<UInt128> BasicSoftExtended<UInt128>::DefaultNaN() {
  return Make(Kind::kNaN, true, 0, kIntegerBit | kQuietBit);
}

// A NaN operand comes back quieted. Of two, an x87 prefers a quiet one to a signalling one, then
// the larger significand, then the positive sign.
template <typename UInt128>
BasicSoftExtended<UInt128> BasicSoftExtended<UInt128>::QuietNaN(BasicSoftExtended a,
                                                                BasicSoftExtended b) {
  if (a.kind_ != Kind::kNaN || b.kind_ != Kind::kNaN) {
    BasicSoftExtended nan = a.kind_ == Kind::kNaN ? a : b;
    nan.significand_ |= kQuietBit;
    return nan;
  }
  const bool aQuiet = (a.significand_ & kQuietBit) != 0;
  const bool bQuiet = (b.significand_ & kQuietBit) != 0;
  BasicSoftExtended nan = a;
  if (aQuiet != bQuiet) {
    nan = aQuiet ? a : b;
  } else if (a.significand_ != b.significand_) {
    nan = a.significand_ > b.significand_ ? a : b;
  } else {
    nan.negative_ = a.negative_ && b.negative_;
  }
  nan.significand_ |= kQuietBit;
  return nan;
}

template <typename UInt128>
BasicSoftExtended<UInt128> BasicSoftExtended<UInt128>::AddSpecial(BasicSoftExtended a,
                                                                  BasicSoftExtended b,
                                                                  bool subtract) {
  if (a.kind_ == Kind::kNaN || b.kind_ == Kind::kNaN) {
    return QuietNaN(a, b);
  }
  b.negative_ = b.negative_ != subtract;
  if (a.kind_ == Kind::kInfinite || b.kind_ == Kind::kInfinite) {
    if (a.kind_ == Kind::kInfinite && b.kind_ == Kind::kInfinite && a.negative_ != b.negative_) {
      return DefaultNaN();
    }
    return a.kind_ == Kind::kInfinite ? a : b;
  }
  if (a.kind_ == Kind::kZero && b.kind_ == Kind::kZero) {
    return Make(Kind::kZero, a.negative_ && b.negative_);
  }
  return a.kind_ == Kind::kZero ? b : a;
}

template <typename UInt128>
BasicSoftExtended<UInt128> BasicSoftExtended<UInt128>::MultiplySpecial(BasicSoftExtended a,
                                                                       BasicSoftExtended b) {
  if (a.kind_ == Kind::kNaN || b.kind_ == Kind::kNaN) {
    return QuietNaN(a, b);
  }
  const bool negative = a.negative_ != b.negative_;
  if (a.kind_ == Kind::kInfinite || b.kind_ == Kind::kInfinite) {
    if (a.kind_ == Kind::kZero || b.kind_ == Kind::kZero) {
      return DefaultNaN();
    }
    return Make(Kind::kInfinite, negative, 0, kIntegerBit);
  }
  return Make(Kind::kZero, negative);
}

template <typename UInt128>
BasicSoftExtended<UInt128> BasicSoftExtended<UInt128>::DivideSpecial(BasicSoftExtended a,
                                                                     BasicSoftExtended b) {
  if (a.kind_ == Kind::kNaN || b.kind_ == Kind::kNaN) {
    return QuietNaN(a, b);
  }
  const bool negative = a.negative_ != b.negative_;
  if (a.kind_ == b.kind_) {
    return DefaultNaN();  // 0/0 and inf/inf; two finite operands do not come here
  }
  if (a.kind_ == Kind::kInfinite || b.kind_ == Kind::kZero) {
    return Make(Kind::kInfinite, negative, 0, kIntegerBit);
  }
  return Make(Kind::kZero, negative);
}

// The square root is the integer root of the significand, widened to 128 bits so that the root
// has 64; its remainder decides the rounding, and a root can never lie exactly halfway.
template <typename UInt128>
BasicSoftExtended<UInt128> BasicSoftExtended<UInt128>::SquareRoot(BasicSoftExtended a) {
  if (a.kind_ == Kind::kNaN) {
    return QuietNaN(a, a);
  }
  if (a.kind_ == Kind::kZero) {
    return a;
  }
  if (a.negative_) {
    return DefaultNaN();
  }
  if (a.kind_ == Kind::kInfinite) {
    return a;
  }
  // a = m * 2^power with m = significand * 2^64 or * 2^63, whichever makes the power even.
  const int unscaled = a.exponent_ - 63;
  const int widen = (unscaled & 1) == 0 ? 64 : 63;
  const UInt128 m = UInt128{a.significand_} << widen;
  const int half = (unscaled - widen) / 2;
  const double estimate = std::sqrt(static_cast<double>(m));
  std::uint64_t root =
      estimate >= 0x1p64 ? ~std::uint64_t{0} : static_cast<std::uint64_t>(estimate);
  if (root < kIntegerBit) {
    root = kIntegerBit;
  }
  // One Newton step from a root good to 50 bits, then the last unit by hand.
  const UInt128 step = (UInt128{root} + m / root) >> 1;
  root = step > ~std::uint64_t{0} ? ~std::uint64_t{0} : static_cast<std::uint64_t>(step);
  while (UInt128{root} * root > m) {
    --root;
  }
  while (root != ~std::uint64_t{0} && UInt128{root + 1} * (root + 1) <= m) {
    ++root;
  }
  const UInt128 remainder = m - UInt128{root} * root;
  int exponent = half + 63;
  if (remainder > root) {
    if (++root == 0) {
      root = kIntegerBit;
      ++exponent;
    }
  }
  return Make(Kind::kFinite, false, exponent, root);
}

// Beyond double's range: infinity; below its normal range: rounded at its subnormal quantum,
// once; the special values keep their sign, and a NaN the top of its payload.
template <typename UInt128>
std::uint64_t BasicSoftExtended<UInt128>::ToDoubleBitsSlow() const {
  const std::uint64_t sign = negative_ ? kDoubleSign : 0;
  constexpr std::uint64_t kInfinity = std::uint64_t{0x7FF} << 52;
  switch (kind_) {
    case Kind::kZero:
      return sign;
    case Kind::kInfinite:
      return sign | kInfinity;
    case Kind::kNaN:
      return sign | kInfinity | ((significand_ >> 11) & ((std::uint64_t{1} << 52) - 1));
    case Kind::kFinite:
      break;
  }
  if (exponent_ > kDoubleMaxExponent) {
    return sign | kInfinity;
  }
  // Subnormal: the least quantum is 2^-1074, so 11 + (-1022 - exponent) bits go.
  const int dropped = 11 + (kDoubleMinExponent - exponent_);
  if (dropped > 64) {
    return sign;  // below half the least subnormal
  }
  const std::uint64_t kept = dropped == 64 ? 0 : significand_ >> dropped;
  const std::uint64_t rest = dropped == 64 ? significand_ : significand_ << (64 - dropped);
  const bool up = rest > kIntegerBit || (rest == kIntegerBit && (kept & 1) != 0);
  return sign | (kept + (up ? 1 : 0));  // a carry makes the least normal, as it should
}

template <typename UInt128>
ExtendedBits BasicSoftExtended<UInt128>::Bits() const {
  const std::uint16_t sign = negative_ ? 0x8000 : 0;
  switch (kind_) {
    case Kind::kZero:
      return {0, sign};
    case Kind::kInfinite:
      return {kIntegerBit, static_cast<std::uint16_t>(sign | 0x7FFF)};
    case Kind::kNaN:
      return {significand_, static_cast<std::uint16_t>(sign | 0x7FFF)};
    case Kind::kFinite:
      break;
  }
  if (exponent_ < kMinExponent) {
    return {significand_ >> (kMinExponent - exponent_), sign};
  }
  return {significand_, static_cast<std::uint16_t>(sign | (exponent_ + kExponentBias))};
}

// An encoding without its integer bit where one belongs (an unnormal, a pseudo-NaN) is an
// invalid operand to an x87; it reads as the indefinite NaN.
template <typename UInt128>
BasicSoftExtended<UInt128> BasicSoftExtended<UInt128>::FromBits(ExtendedBits bits) {
  const bool negative = (bits.signExponent & 0x8000) != 0;
  const int biased = bits.signExponent & 0x7FFF;
  const std::uint64_t significand = bits.significand;
  if (biased == 0) {
    if (significand == 0) {
      return Make(Kind::kZero, negative);
    }
    const int zeros = std::countl_zero(significand);
    return Make(Kind::kFinite, negative, kMinExponent - zeros, significand << zeros);
  }
  if ((significand & kIntegerBit) == 0) {
    return DefaultNaN();
  }
  if (biased == 0x7FFF) {
    return significand == kIntegerBit ? Make(Kind::kInfinite, negative, 0, kIntegerBit)
                                      : Make(Kind::kNaN, negative, 0, significand);
  }
  return Make(Kind::kFinite, negative, biased - kExponentBias, significand);
}

template class BasicSoftExtended<UInt128Pair>;
#if defined(__SIZEOF_INT128__)
template class BasicSoftExtended<CompilerUInt128>;
#endif

}  // namespace quorvel
