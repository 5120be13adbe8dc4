#pragma once

#include <cstdint>

namespace quorvel {

// x rounded to `places` decimal places, halves away from zero.
double RoundTo(const double& x, const std::int16_t& places);

}  // namespace quorvel
