#pragma once

#include <cstddef>
#include <cstdint>

namespace quorvel {

// The most characters a result field has: a sign, 16 digits, a point and a four-character
// exponent.
inline constexpr std::size_t kLongestResultField = 23;

// Writes a result as a CSV field to `out`, which has room for kLongestResultField characters,
// and returns the end of what it wrote: the text the results screen shows for the result at
// `places`, without its leading blank and with the exponent letter E, which every CSV reader
// takes, for D.
char* WriteResultField(double x, std::int16_t places, char* out);

// The same field after a separator, with a decimal comma when asked for, quoted when `quoted`
// (a decimal comma where the separator is a comma too); room for kLongestResultField + 3.
char* WriteResultCell(double x, std::int16_t places, bool decimalComma, bool quoted, char separator,
                      char* out);

}  // namespace quorvel
