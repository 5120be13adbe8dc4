#pragma once

#include <cstdint>
#include <string>

namespace quorvel {

// The text of a result rounded to `places` decimals: FormatNumber of RoundTo(x, places), but never
// showing digits below 10 to the power -places that the rounding took away and the nearest
// double brought back (66.9347, not 66.93470000000001).
std::string FormatRounded(double x, std::int16_t places);

}  // namespace quorvel
