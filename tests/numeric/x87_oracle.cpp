/*
 * Computes one x87 operation by way of MPFR: Load turns the sign, exponent and significand fields
 * into an MPFR number, the operation rounds to 64 bits, and Store turns the result back into
 * fields. Compute puts the range check and the subnormal rounding between the two. Making a Number
 * also sets MPFR's exponent range, so one is made before any value is loaded or rounded.
 */
#include "numeric/x87_oracle.h"

#include <mpfr.h>

#include <stdexcept>

namespace quorvel::x87_oracle {

namespace {

constexpr int kPrecision = 64;
// In MPFR's convention, a value is 0.1b... x 2^e: the least x87 subnormal, 2^-16445, has e =
// -16444, and the largest finite value lies below 2^16384.
constexpr mpfr_exp_t kMinExponent = -16444;
constexpr mpfr_exp_t kMaxExponent = 16384;
constexpr int kBias = 16383;
constexpr int kMinNormal = -16382;

// One MPFR number at the x87's precision, with the x87's exponent range while it is in use.
class Number {
 public:
  Number() {
    mpfr_set_emin(kMinExponent);
    mpfr_set_emax(kMaxExponent);
    mpfr_init2(value_, kPrecision);
  }
  ~Number() { mpfr_clear(value_); }
  Number(const Number&) = delete;
  Number& operator=(const Number&) = delete;
  mpfr_ptr get() { return value_; }

 private:
  mpfr_t value_;
};

void Load(mpfr_ptr to, ExtendedBits bits) {
  const bool negative = (bits.signExponent & 0x8000) != 0;
  const int biased = bits.signExponent & 0x7FFF;
  if (biased == 0x7FFF) {
    if (bits.significand != std::uint64_t{1} << 63) {
      throw std::invalid_argument("x87 oracle: a NaN operand");
    }
    mpfr_set_inf(to, negative ? -1 : 1);
    return;
  }
  if (biased == 0 && bits.significand == 0) {
    mpfr_set_zero(to, negative ? -1 : 1);
    return;
  }
  // The significand is taken as a 64-bit integer, hence the 63 less. For 1.0 the biased exponent
  // is 16383 and the significand 2^63, which gives 2^63 x 2^-63. A biased exponent of 0 has the
  // same scale as 1.
  const long exponent = (biased == 0 ? kMinNormal : biased - kBias) - 63;
  mpfr_set_uj_2exp(to, bits.significand, exponent, MPFR_RNDN);  // exact: 64 bits
  if (negative) {
    mpfr_neg(to, to, MPFR_RNDN);
  }
}

ExtendedBits Store(mpfr_srcptr from) {
  const std::uint16_t sign = mpfr_signbit(from) ? 0x8000 : 0;
  if (mpfr_zero_p(from)) {
    return {0, sign};
  }
  if (mpfr_inf_p(from)) {
    return {std::uint64_t{1} << 63, static_cast<std::uint16_t>(sign | 0x7FFF)};
  }
  const long exponent = mpfr_get_exp(from) - 1;  // the x87's: 1.b... x 2^exponent
  Number scaled;
  mpfr_abs(scaled.get(), from, MPFR_RNDN);
  // Below the normal range the scale stays at -16382 and the significand loses its top bits
  // instead: 2^-16383 is stored as 2^62 with a biased exponent of 0.
  const long shift = exponent < kMinNormal ? kMinNormal : exponent;
  mpfr_mul_2si(scaled.get(), scaled.get(), 63 - shift, MPFR_RNDN);  // exact: an integer now
  const std::uint64_t significand = mpfr_get_uj(scaled.get(), MPFR_RNDN);
  const int biased = exponent < kMinNormal ? 0 : static_cast<int>(exponent) + kBias;
  return {significand, static_cast<std::uint16_t>(sign | biased)};
}

}  // namespace

bool IsNaN(ExtendedBits a) {
  return (a.signExponent & 0x7FFF) == 0x7FFF && a.significand != std::uint64_t{1} << 63;
}

Result Compute(Operation operation, ExtendedBits a, ExtendedBits b) {
  Number x;
  Number y;
  Number r;
  Load(x.get(), a);
  // A square root has one operand, so b is not read and may hold anything, even a NaN.
  if (operation != Operation::kSqrt) {
    Load(y.get(), b);
  }
  int inexact = 0;
  switch (operation) {
    case Operation::kAdd:
      inexact = mpfr_add(r.get(), x.get(), y.get(), MPFR_RNDN);
      break;
    case Operation::kSubtract:
      inexact = mpfr_sub(r.get(), x.get(), y.get(), MPFR_RNDN);
      break;
    case Operation::kMultiply:
      inexact = mpfr_mul(r.get(), x.get(), y.get(), MPFR_RNDN);
      break;
    case Operation::kDivide:
      inexact = mpfr_div(r.get(), x.get(), y.get(), MPFR_RNDN);
      break;
    case Operation::kSqrt:
      inexact = mpfr_sqrt(r.get(), x.get(), MPFR_RNDN);
      break;
  }
  if (mpfr_nan_p(r.get())) {
    return {true, {}};
  }
  // The ternary value carries the direction of the first rounding, so that mpfr_subnormalize can
  // round to fewer bits without the error of rounding twice.
  inexact = mpfr_check_range(r.get(), inexact, MPFR_RNDN);
  mpfr_subnormalize(r.get(), inexact, MPFR_RNDN);
  return {false, Store(r.get())};
}

double ToDouble(ExtendedBits a) {
  Number x;
  Load(x.get(), a);
  return mpfr_get_d(x.get(), MPFR_RNDN);
}

ExtendedBits FromDouble(double value) {
  Number x;
  mpfr_set_d(x.get(), value, MPFR_RNDN);
  return Store(x.get());
}

ExtendedBits Floor(ExtendedBits a) {
  Number x;
  Load(x.get(), a);
  mpfr_floor(x.get(), x.get());
  return Store(x.get());
}

}  // namespace quorvel::x87_oracle
