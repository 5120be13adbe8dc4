#include "numeric/decimal_digits.h"

#include <charconv>
#include <cmath>
#include <system_error>

namespace quorvel {

namespace {

constexpr int kSignificantDigits = 16;
// The plain form shows at most this many digits before the point and this many places after it.
constexpr int kPlainLimit = 16;

// Drops trailing zeros so that the last digit is significant.
void StripTrailingZeros(DecimalDigits& number) {
  while (number.count > 0 && number.digits[number.count - 1] == '0') {
    --number.count;
  }
}

// Appends the exponent of the "D" form: its sign, then at least two digits.
void AppendExponent(std::string& text, int exponent) {
  text += exponent < 0 ? '-' : '+';
  const int magnitude = exponent < 0 ? -exponent : exponent;
  if (magnitude < 10) {
    text += '0';
  }
  char buffer[8];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, magnitude);
  text.append(buffer, result.ptr);
}

}  // namespace

// The digits come from the library's exact conversion of the binary value, as printf writes
// them. When the exact value is a tie (a 17th digit of 5 and nothing after it, as in
// 1234567890123456.5) it rounds half to even; either way would do, and this way the digits are
// the ones every other C++ and C tool prints.
DecimalDigits SixteenDigits(double x) {
  DecimalDigits number;
  number.negative = std::signbit(x);
  // "d.ddddddddddddddde-ddd" is at most 22 characters.
  char buffer[32];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, std::fabs(x),
                                    std::chars_format::scientific, kSignificantDigits - 1);
  if (result.ec != std::errc{}) {
    return number;
  }
  number.digits[0] = buffer[0];
  for (int i = 1; i < kSignificantDigits; ++i) {
    number.digits[i] = buffer[i + 1];  // past the point
  }
  number.count = kSignificantDigits;
  const char* cursor = buffer + kSignificantDigits + 2;  // past the 'e'
  const bool negativeExponent = *cursor == '-';
  ++cursor;
  int scientific = 0;
  std::from_chars(cursor, result.ptr, scientific);
  number.exponent = (negativeExponent ? -scientific : scientific) + 1;
  StripTrailingZeros(number);
  return number;
}

// Keeps the digits down to 10^lowestPower, the dropped part deciding a round up.
void RoundDigitsAt(DecimalDigits& number, int lowestPower) {
  const int keep = number.exponent - lowestPower;
  if (keep >= number.count) {
    return;
  }
  if (keep < 0) {
    number.count = 0;
    return;
  }
  const bool roundUp = number.digits[keep] >= '5';
  number.count = keep;
  if (roundUp) {
    int i = keep - 1;
    while (i >= 0 && number.digits[i] == '9') {
      number.digits[i] = '0';
      --i;
    }
    if (i >= 0) {
      ++number.digits[i];
    } else {
      // Every kept digit was a 9 (or none was kept): the value is now a power of ten.
      number.digits[0] = '1';
      number.count = 1;
      ++number.exponent;
    }
  }
  StripTrailingZeros(number);
}

// One place for the form rules, so the rounded results read exactly like every other number.
std::string DisplayText(const DecimalDigits& number) {
  if (number.count == 0) {
    return " 0";
  }
  std::string text;
  text.reserve(24);
  text += number.negative ? '-' : ' ';
  const char* digits = number.digits.data();
  const int n = number.count;
  const int e = number.exponent;
  if (number.LastPower() < -kPlainLimit || e > kPlainLimit) {
    text += digits[0];
    if (n > 1) {
      text += '.';
      text.append(digits + 1, digits + n);
    }
    text += 'D';
    AppendExponent(text, e - 1);
  } else if (e <= 0) {
    text += '.';
    text.append(static_cast<std::size_t>(-e), '0');
    text.append(digits, digits + n);
  } else if (n <= e) {
    text.append(digits, digits + n);
    text.append(static_cast<std::size_t>(e - n), '0');
  } else {
    text.append(digits, digits + e);
    text += '.';
    text.append(digits + e, digits + n);
  }
  return text;
}

}  // namespace quorvel
