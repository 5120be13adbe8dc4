#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "numeric/number_text.h"
#include "numeric/plain_number.h"

namespace quorvel {

// Every integer up to this is exactly a double.
inline constexpr std::uint64_t kLargestExactDigits = std::uint64_t{1} << 53;

// The value ParseNumber gives for a plain number, from the digits ReadPlainDigits found in it: by
// one exact division where the digits allow, which they do for the coordinates a survey gives.
// An integer and a power of ten that are both exact doubles give, by one correctly rounded
// division, the double nearest the decimal value: the one ParseNumber finds by its longer way.
// More digits than a double holds take that way too.
inline double PlainValue(std::string_view plainNumber, const PlainDigits& digits) {
  // 10^0 to 10^17, each exactly a double (every power up to 10^22 is).
  static constexpr std::array<double, 18> kPowersOfTen = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,
                                                          1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                                          1e12, 1e13, 1e14, 1e15, 1e16, 1e17};
  if (digits.digits == 0)
    return 0.0;  // "-0" too: a number without a non-zero digit is +0
  if (digits.digits > kLargestExactDigits)
    return ParseNumber(plainNumber);
  const double magnitude =
      static_cast<double>(digits.digits) / kPowersOfTen[static_cast<std::size_t>(digits.places)];
  return digits.negative ? -magnitude : magnitude;
}

}  // namespace quorvel
