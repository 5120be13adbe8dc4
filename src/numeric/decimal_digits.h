#pragma once

#include <array>
#include <string>

namespace quorvel {

// A non-zero magnitude as at most 16 significant decimal digits: |x| = 0.d1...dn x 10^exponent,
// no trailing zeros. A count of 0 stands for zero.
struct DecimalDigits {
  std::array<char, 16> digits{};  // '0'..'9', the first `count` used; the first is never '0'
  int count = 0;
  int exponent = 0;  // digits before the point when positive
  bool negative = false;

  // The power of ten of the last digit.
  int LastPower() const { return exponent - count; }
};

// The digits of a finite, non-zero x rounded to 16 significant digits, trailing zeros dropped.
DecimalDigits SixteenDigits(double x);

// Drops every digit below 10^lowestPower, rounding halves away from zero; a carry may add a
// digit in front (9.99995 kept to 10^-4 becomes 10), and nothing left means zero.
void RoundDigitsAt(DecimalDigits& number, int lowestPower);

// The displayed text: a blank or "-", then the plain form, or the "D" exponent form when the
// integer part has more than 16 digits or the last digit lies beyond the 16th decimal place.
std::string DisplayText(const DecimalDigits& number);

}  // namespace quorvel
