#include "numeric/number_text.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <limits>
#include <system_error>

#include "numeric/decimal_digits.h"

namespace quorvel {

namespace {

// Digits of the mantissa beyond this many are dropped without rounding.
constexpr int kUsedDigits = 18;
// An exponent text with more digits than this changes nothing (the value is already far out of
// the double range), but must not overflow the counter.
constexpr long long kExponentClamp = 1'000'000'000'000LL;
// An integer of 1 to 18 digits times 10^total leaves the double range once |total| passes about
// 400, so clamping the total to this keeps every result.
constexpr long long kPowerClamp = 100'000;

// Whitespace that an entry text may hold anywhere without changing its value.
bool IsIgnoredWhitespace(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

// A decimal digit, independent of the locale.
bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

// The letter in upper case, independent of the locale.
char Upper(char c) {
  return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

// Reads an entry text one significant character at a time, skipping blanks wherever they stand.
class TextCursor {
 public:
  explicit TextCursor(std::string_view text) : text_(text) {}

  // The next character in upper case, or '\0' at the end (which ends a number like any other
  // character that does not belong to it).
  char Peek() {
    while (position_ < text_.size() && IsIgnoredWhitespace(text_[position_])) {
      ++position_;
    }
    return position_ < text_.size() ? Upper(text_[position_]) : '\0';
  }

  // Moves past the character Peek returned.
  void Advance() { ++position_; }

 private:
  std::string_view text_;
  std::size_t position_ = 0;
};

// What a value that is not finite shows; no text the entry field accepts can produce one.
std::string NonFiniteText(double x) {
  if (std::isnan(x)) {
    return " nan";
  }
  return x < 0 ? "-inf" : " inf";
}

// The used digits of a mantissa and the power of ten of the last of them.
struct Mantissa {
  std::array<char, kUsedDigits> used{};
  int count = 0;        // 0 when the mantissa has no non-zero digit
  long long scale = 0;  // bounded by the length of the text
};

// Digits with at most one point; a second point or any other character ends the mantissa and is
// left for the caller. Leading zeros are skipped, though zeros after the point move it.
Mantissa ReadMantissa(TextCursor& cursor) {
  Mantissa mantissa;
  bool seenPoint = false;
  for (char c = cursor.Peek();; c = cursor.Peek()) {
    if (c == '.') {
      if (seenPoint) {
        break;
      }
      seenPoint = true;
    } else if (!IsDigit(c)) {
      break;
    } else if (mantissa.count == 0 && c == '0') {
      if (seenPoint) {
        --mantissa.scale;
      }
    } else if (mantissa.count < kUsedDigits) {
      mantissa.used[static_cast<std::size_t>(mantissa.count++)] = c;
      if (seenPoint) {
        --mantissa.scale;
      }
    } else if (!seenPoint) {
      ++mantissa.scale;  // a dropped digit still moves the point
    }
    cursor.Advance();
  }
  return mantissa;
}

// An optional "D" or "E", an optional sign and digits; no digits means 0.
long long ReadExponent(TextCursor& cursor) {
  const char letter = cursor.Peek();
  if (letter != 'D' && letter != 'E') {
    return 0;
  }
  cursor.Advance();
  bool negative = false;
  const char sign = cursor.Peek();
  if (sign == '+' || sign == '-') {
    negative = sign == '-';
    cursor.Advance();
  }
  long long exponent = 0;
  for (char c = cursor.Peek(); IsDigit(c); c = cursor.Peek()) {
    if (exponent < kExponentClamp) {
      exponent = exponent * 10 + (c - '0');
    }
    cursor.Advance();
  }
  return negative ? -exponent : exponent;
}

// The double nearest to used digits x 10^(scale + exponent), by the library's correctly rounded
// conversion of the text "<digits>e<power>". Scaling in extended precision and rounding to
// double would round twice and miss the nearest double now and then (and beyond 10^27 the
// extended power of ten is itself inexact).
double NearestDouble(const Mantissa& mantissa, long long exponent) {
  long long power = mantissa.scale + exponent;
  if (power > kPowerClamp) {
    power = kPowerClamp;
  } else if (power < -kPowerClamp) {
    power = -kPowerClamp;
  }
  // At most 18 digits, "e" and a sign with 6 digits.
  char canonical[40];
  char* end = std::copy(mantissa.used.begin(), mantissa.used.begin() + mantissa.count, canonical);
  *end++ = 'e';
  end = std::to_chars(end, canonical + sizeof canonical, power).ptr;
  double value = 0.0;
  const auto result = std::from_chars(canonical, end, value);
  if (result.ec == std::errc::result_out_of_range) {
    // from_chars leaves the value alone out of range; give what IEEE rounding gives. The digits
    // stand for an integer from 1 to below 10^18, so only a negative power can underflow.
    value = power >= 0 ? std::numeric_limits<double>::infinity() : 0.0;
  }
  return value;
}

}  // namespace

// Blanks are skipped anywhere and letters read as upper case; the sign is given to the nearest
// double of the magnitude, except that a mantissa without a non-zero digit is always +0.
double ParseNumber(std::string_view text) {
  TextCursor cursor(text);
  bool negative = false;
  const char sign = cursor.Peek();
  if (sign == '+' || sign == '-') {
    negative = sign == '-';
    cursor.Advance();
  }
  const Mantissa mantissa = ReadMantissa(cursor);
  const long long exponent = ReadExponent(cursor);
  if (mantissa.count == 0) {
    return 0.0;
  }
  const double magnitude = NearestDouble(mantissa, exponent);
  return negative ? -magnitude : magnitude;
}

// Zero of either sign reads " 0", as a negative zero from rounding must not show a minus.
std::string FormatNumber(double x) {
  if (x == 0) {
    return " 0";
  }
  if (!std::isfinite(x)) {
    return NonFiniteText(x);
  }
  return DisplayText(SixteenDigits(x));
}

// The sign column first, so integers line up with the numbers FormatNumber writes.
std::string FormatInteger(std::int16_t n) {
  std::string text(1, n < 0 ? '-' : ' ');
  const int magnitude = n < 0 ? -static_cast<int>(n) : n;
  char buffer[8];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, magnitude);
  text.append(buffer, result.ptr);
  return text;
}

// nearbyint rounds in the current rounding mode, which the program never changes from the
// default round-to-nearest-even; values beyond the 16-bit range are clamped (the caller only
// converts one-digit texts).
std::int16_t NearestInteger(double x) {
  if (std::isnan(x)) {
    return 0;
  }
  const double nearest = std::nearbyint(x);
  if (nearest <= std::numeric_limits<std::int16_t>::min()) {
    return std::numeric_limits<std::int16_t>::min();
  }
  if (nearest >= std::numeric_limits<std::int16_t>::max()) {
    return std::numeric_limits<std::int16_t>::max();
  }
  return static_cast<std::int16_t>(nearest);
}

}  // namespace quorvel
