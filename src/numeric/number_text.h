#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace quorvel {

// The value of an entry text: digits, one point, a sign and an optional D or E exponent.
double ParseNumber(std::string_view text);

// A number as the screen and the printer show it: a blank or "-", then at most 16 significant
// digits, no trailing zeros, no 0 before the point, and the "D" exponent form for very large or
// very finely resolved values.
std::string FormatNumber(double x);

// A blank or "-", then the digits of |n|.
std::string FormatInteger(std::int16_t n);

// The nearest integer; a value exactly halfway goes to the even neighbour.
std::int16_t NearestInteger(double x);

}  // namespace quorvel
