#include "solver/power.h"

#include <cmath>

#include "model/fault.h"

namespace quorvel {

namespace {

// Integral exponents up to this size are computed by repeated squaring.
constexpr Extended kLargestExactExponent = 64;

// |x| to a non-negative integral power by repeated squaring: one rounding per product, so the
// square is the correctly rounded x * x and 10^0 .. 10^27 (whose odd factor 5^27 fits in 64 bits)
// come out exact.
Extended BinaryPower(Extended base, unsigned exponent) {
  Extended result = 1;
  while (exponent != 0) {
    if ((exponent & 1U) != 0) {
      result *= base;
    }
    exponent >>= 1U;
    if (exponent != 0) {
      base *= base;
    }
  }
  return result;
}

}  // namespace

// Integral powers up to 64 (the squares of the solver, the powers of ten of RoundTo) are formed by
// repeated squaring rather than as 2^(y log2 x), which may be a few units off in the last
// extended place: a square is then the correctly rounded extended x * x, 10^0 .. 10^27 are exact,
// and a value exactly halfway at its places (0.25 at 1 place) rounds away from zero as written.
// Every other power is 2^(y log2 |x|) in extended precision.
Extended GeneralPower(Extended x, Extended y) {
  if (y == 0) {
    return 1;
  }
  if (x == 0) {
    if (y > 0) {
      return 0;  // +0 even for a negative zero base
    }
    throw Fault("Power: zero to a negative power");
  }
  // Whole exponents up to 64, all the program uses, are told by a conversion through double
  // (exact for them) rather than by std::trunc, for speed (see numeric/extended.h).
  if (y > 0 && y <= kLargestExactExponent) {
    const int whole = static_cast<int>(static_cast<double>(y));
    if (whole == y) {
      const Extended result = BinaryPower(std::fabs(x), static_cast<unsigned>(whole));
      return x < 0 && (whole & 1) != 0 ? -result : result;
    }
  }
  const bool integral = y == std::trunc(y);
  if (x < 0 && !integral) {
    throw Fault("Power: a negative base needs an integral exponent");
  }
  const Extended magnitude = std::fabs(x);
  Extended result;
  if (integral && std::fabs(y) <= kLargestExactExponent) {
    result = BinaryPower(magnitude, static_cast<unsigned>(std::fabs(y)));
    if (y < 0) {
      result = 1 / result;
    }
  } else {
    result = std::exp2(y * std::log2(magnitude));
  }
  return x < 0 && std::fmod(y, 2) != 0 ? -result : result;
}

}  // namespace quorvel
