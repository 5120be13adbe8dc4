#pragma once

#include <cstdint>
#include <string>

namespace quorvel {

// A result as a CSV field: the text the results screen shows for it at `places`, without its
// leading blank and with the exponent letter E, which every CSV reader takes, for D.
std::string ResultField(double x, std::int16_t places);

}  // namespace quorvel
