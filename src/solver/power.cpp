#include "solver/power.h"

#include "base/fault.h"

namespace quorvel {

namespace {

// The largest whole exponent computed; the program raises to 2 and to the places, 0 to 9.
constexpr int kLargestExponent = 64;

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

// Whole powers by repeated squaring rather than as 2^(y log2 x), which may be a few units off in
// the last extended place: a square is then the correctly rounded extended x * x, 10^0 .. 10^27
// are exact, and a value exactly halfway at its places (0.25 at 1 place) rounds away from zero as
// written. The program never raises to any other power, so no other is computed: asking for one
// is a fault, not a guess.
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
  // Told whole through double, exact for these, without the library's trunc.
  const int whole = Abs(y) <= kLargestExponent ? static_cast<int>(static_cast<double>(y)) : 0;
  if (whole == 0 || Extended{whole} != y) {
    throw Fault("Power: only whole exponents up to 64 are computed");
  }
  const unsigned magnitude = static_cast<unsigned>(whole < 0 ? -whole : whole);
  Extended result = BinaryPower(Abs(x), magnitude);
  if (whole < 0) {
    result = 1 / result;
  }
  return x < 0 && (magnitude & 1U) != 0 ? -result : result;
}

}  // namespace quorvel
