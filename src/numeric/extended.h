#pragma once

#include <limits>

namespace quorvel {

// The 80-bit extended format in which every formula carries its intermediates; a result is
// rounded to double once, when it is stored.
using Extended = long double;

static_assert(std::numeric_limits<Extended>::digits >= 64,
              "Quorvel needs a long double with at least a 64-bit significand (x86-64 has one): "
              "its results are defined in the 80-bit extended format");

}  // namespace quorvel
