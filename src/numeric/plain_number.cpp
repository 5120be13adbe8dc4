#include "numeric/plain_number.h"

namespace quorvel {

// One pass over the characters; the rules are those the entry field applies key by key.
PlainDigits ReadPlainDigits(std::string_view text) {
  PlainDigits number;
  if (text.empty() || text.size() > kEntryLength)
    return number;
  number.negative = text[0] == '-';
  int digitCount = 0;
  int pointAt = -1;  // digits before the point
  for (std::size_t i = number.negative ? 1 : 0; i < text.size(); ++i) {
    const auto digit = static_cast<unsigned>(text[i] - '0');
    if (digit < 10) {
      number.digits = number.digits * 10 + digit;
      ++digitCount;
    } else if (text[i] == '.' && pointAt < 0) {
      pointAt = digitCount;
    } else {
      return number;
    }
  }
  number.plain = digitCount > 0;
  number.places = pointAt < 0 ? 0 : digitCount - pointAt;
  return number;
}

}  // namespace quorvel
