#pragma once

// High-precision reference values for the accuracy tests of the angle functions and the curve's
// elements: an MPFR number that reads doubles and extended values exactly, and the distance of a
// computed value from it in units in the last place.

#include <mpfr.h>

#include <cmath>
#include <cstdint>

#include "numeric/extended.h"
#include "numeric/extended_bits.h"

namespace quorvel::mpfr_value {

// Far more than any reference here needs: differences and products of the doubles the tests use
// are exact, and the functions lose at most a few hundred bits near their hard places.
inline constexpr mpfr_prec_t kPrecision = 640;

class Value {
 public:
  Value() {
    // The x87 oracle narrows the exponent range for its own numbers; these want all of it.
    mpfr_set_emin(mpfr_get_emin_min());
    mpfr_set_emax(mpfr_get_emax_max());
    mpfr_init2(value_, kPrecision);
    mpfr_set_zero(value_, 1);
  }
  explicit Value(double x) : Value() { mpfr_set_d(value_, x, MPFR_RNDN); }
  explicit Value(const ExtendedBits& bits) : Value() {
    const bool negative = (bits.signExponent & 0x8000) != 0;
    const int biased = bits.signExponent & 0x7FFF;
    const long exponent = (biased == 0 ? -16382 : biased - 16383) - 63;
    mpfr_set_uj_2exp(value_, bits.significand, exponent, MPFR_RNDN);
    if (negative) {
      mpfr_neg(value_, value_, MPFR_RNDN);
    }
  }
  Value(const Value& other) : Value() { mpfr_set(value_, other.value_, MPFR_RNDN); }
  Value& operator=(const Value& other) {
    mpfr_set(value_, other.value_, MPFR_RNDN);
    return *this;
  }
  ~Value() { mpfr_clear(value_); }

  mpfr_ptr get() { return value_; }
  mpfr_srcptr get() const { return value_; }
  double ToDouble() const { return mpfr_get_d(value_, MPFR_RNDN); }
  int Sign() const { return mpfr_sgn(value_); }

  friend Value operator+(const Value& a, const Value& b) {
    Value r;
    mpfr_add(r.value_, a.value_, b.value_, MPFR_RNDN);
    return r;
  }
  friend Value operator-(const Value& a, const Value& b) {
    Value r;
    mpfr_sub(r.value_, a.value_, b.value_, MPFR_RNDN);
    return r;
  }
  friend Value operator*(const Value& a, const Value& b) {
    Value r;
    mpfr_mul(r.value_, a.value_, b.value_, MPFR_RNDN);
    return r;
  }
  friend Value operator/(const Value& a, const Value& b) {
    Value r;
    mpfr_div(r.value_, a.value_, b.value_, MPFR_RNDN);
    return r;
  }
  friend Value operator-(const Value& a) {
    Value r;
    mpfr_neg(r.value_, a.value_, MPFR_RNDN);
    return r;
  }

 private:
  mpfr_t value_;
};

inline Value FromExtended(Extended x) {
  return Value(x.Bits());
}

// One of MPFR's functions of one argument, as a Value.
template <typename Function>
Value Apply(Function function, const Value& x) {
  Value r;
  function(r.get(), x.get(), MPFR_RNDN);
  return r;
}

inline Value Pi() {
  Value r;
  mpfr_const_pi(r.get(), MPFR_RNDN);
  return r;
}

// atan2(y, x) moved into [0, 2 pi).
inline Value FullTurnAngle(const Value& y, const Value& x) {
  Value r;
  mpfr_atan2(r.get(), y.get(), x.get(), MPFR_RNDN);
  if (r.Sign() < 0) {
    r = r + Pi() + Pi();
  }
  return r;
}

inline Value Degrees(const Value& radians) {
  return radians * Value(180.0) / Pi();
}

// |computed - exact| in units in the last place of a format of `digits` significant bits, the
// unit being that of the exact value's binade. A zero exact value counts any non-zero error as
// infinite.
inline double UnitsInLastPlace(const Value& computed, const Value& exact, int digits) {
  const Value error = computed - exact;
  if (error.Sign() == 0) {
    return 0;
  }
  if (exact.Sign() == 0) {
    return INFINITY;
  }
  // exact = 0.1... x 2^e: its binade is [2^(e-1), 2^e), the unit 2^(e-digits).
  Value scaled;
  mpfr_mul_2si(scaled.get(), error.get(), digits - static_cast<long>(mpfr_get_exp(exact.get())),
               MPFR_RNDN);
  return std::fabs(scaled.ToDouble());
}

inline double DoubleUlps(double computed, const Value& exact) {
  return UnitsInLastPlace(Value(computed), exact, 53);
}

inline double ExtendedUlps(Extended computed, const Value& exact) {
  return UnitsInLastPlace(FromExtended(computed), exact, 64);
}

}  // namespace quorvel::mpfr_value
