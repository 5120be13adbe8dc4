#pragma once

#include <limits>

namespace quorvel {

// The 80-bit extended format in which every formula carries its intermediates; a result is
// rounded to double once, when it is stored.
using Extended = long double;

// Results are defined in exactly this format: a wider long double would change the last digits
// shown for large coordinates as surely as a narrower one.
static_assert(std::numeric_limits<Extended>::digits == 64 &&
                  std::numeric_limits<Extended>::max_exponent == 16384,
              "Quorvel needs long double to be the 80-bit extended format (a 64-bit significand, "
              "as on x86-64): its results are defined in that format");

}  // namespace quorvel
