#include "solver/round_to.h"

#include <cmath>
#include <cstdint>

#include "solver/power.h"

namespace quorvel {

namespace {

// Below this a double holds every whole number.
constexpr Extended kWholeDoubles = 9007199254740992.0;  // 2^53
// From here on every extended value is a whole number.
constexpr Extended kAllWhole = 9223372036854775808.0;  // 2^63

// The largest integer not greater than m, for m >= 0. Through double where that holds every
// whole number: an x87 converts an extended value to an integer only after changing its rounding
// mode, slowly. Rounding m to double gives its whole part or, just below the next integer, that
// integer, which the comparison puts right.
Extended WholePart(Extended m) {
  if (m < kWholeDoubles) {
    auto whole = static_cast<std::uint64_t>(static_cast<double>(m));
    if (static_cast<Extended>(whole) > m)
      --whole;
    return static_cast<Extended>(whole);
  }
  return m < kAllWhole ? Extended{m.ToUint64()} : m;
}

// Power(10, places) for every places the precision dialog can set, from a table: Power forms
// exactly these values, but more slowly (see numeric/extended.h).
Extended PowerOfTen(const std::int16_t& places) {
  static constexpr Extended kExact[] = {1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9};
  const float base = 10;  // exactly 10
  return places >= 0 && places <= 9 ? kExact[places] : Power(base, places);
}

}  // namespace

// The half is added to the magnitude, and the sign is put back afterwards by RoundTo. Every step
// is carried in extended precision.
Extended RoundedUnits(const double& x, const std::int16_t& places) {
  const double half = 0.5;  // exactly one half
  const Extended scale = PowerOfTen(places);
  const Extended scaled = scale * std::fabs(x) + half;
  return WholePart(scaled);
}

// Halves away from zero; every step is carried in extended precision and rounded to double once,
// on return.
double RoundTo(const double& x, const std::int16_t& places) {
  const Extended sign = x > 0 ? 1 : x < 0 ? -1 : x;  // a zero keeps its own sign
  const Extended rounded = (sign * RoundedUnits(x, places)) / PowerOfTen(places);
  return static_cast<double>(rounded);
}

}  // namespace quorvel
