#pragma once

#include <cstdint>

#include "numeric/extended.h"

namespace quorvel {

// x rounded to `places` decimal places, halves away from zero.
double RoundTo(const double& x, const std::int16_t& places);

// The magnitude of RoundTo(x, places) as a whole number of units of 10 to the power -places,
// before it is scaled back and rounded to double: for a text made from the units themselves.
Extended RoundedUnits(const double& x, const std::int16_t& places);

}  // namespace quorvel
