#include "solver/round_to.h"

#include <cmath>

#include "numeric/extended.h"
#include "solver/power.h"

namespace quorvel {

// Halves away from zero: the half is added to the magnitude and the sign put back afterwards.
// Every step is carried in extended precision and rounded to double once, on return.
double RoundTo(const double& x, const std::int16_t& places) {
  const float base = 10;                             // exactly 10
  const double half = 0.5;                           // exactly one half
  const Extended sign = x > 0 ? 1 : x < 0 ? -1 : x;  // a zero keeps its own sign
  const Extended scale = Power(base, places);
  const Extended scaled = scale * std::fabs(x) + half;
  const Extended whole = std::floor(scaled);
  const Extended rounded = (sign * whole) / Power(base, places);
  return static_cast<double>(rounded);
}

}  // namespace quorvel
