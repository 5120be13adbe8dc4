#include "batch/plain_value.h"

#include <array>
#include <cstdint>

#include "numeric/number_text.h"

namespace quorvel {

namespace {

// Up to this many significant digits the digits form an integer below 2^53, which a double
// holds exactly.
constexpr int kExactDigits = 15;

// 10^0 to 10^17, each exactly a double (every power up to 10^22 is).
constexpr std::array<double, 18> kPowersOfTen = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,
                                                 1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                                 1e12, 1e13, 1e14, 1e15, 1e16, 1e17};

}  // namespace

// An integer and a power of ten that are both exact doubles give, by one correctly rounded
// division, the double nearest the decimal value: the one ParseNumber finds by its longer way.
// Longer digit strings take that way too.
double PlainValue(std::string_view plainNumber) {
  std::uint64_t digits = 0;  // at most 18 of them: below 2^63
  int significant = 0;
  int places = 0;
  bool seenPoint = false;
  bool negative = false;
  for (char c : plainNumber) {
    if (c == '-') {
      negative = true;
    } else if (c == '.') {
      seenPoint = true;
    } else {
      if (significant > 0 || c != '0')
        ++significant;
      digits = digits * 10 + static_cast<std::uint64_t>(c - '0');
      if (seenPoint)
        ++places;
    }
  }
  if (digits == 0)
    return 0.0;  // "-0" too: a number without a non-zero digit is +0
  if (significant > kExactDigits)
    return ParseNumber(plainNumber);
  const double magnitude =
      static_cast<double>(digits) / kPowersOfTen[static_cast<std::size_t>(places)];
  return negative ? -magnitude : magnitude;
}

}  // namespace quorvel
