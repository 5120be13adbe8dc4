#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace quorvel {

// The characters an entry field takes when they are typed.
inline constexpr std::string_view kEntryCharacters = "0123456789-.";
// The most characters an entry holds.
inline constexpr std::size_t kEntryLength = 18;

// A text read as a plain number: whether it is one and, if so, its sign, its digits as one
// integer and how many of them stand after the point.
struct PlainDigits {
  bool plain = false;
  bool negative = false;
  std::uint64_t digits = 0;  // at most 18 digits, so below 2^63
  int places = 0;
};

// A plain number is a text that typing into an entry field can give: digits with at most one
// point, a minus only in first place, at most kEntryLength characters, and at least one digit (a
// lone "-" or "." is what a field hands back as 0, but it is no number).
PlainDigits ReadPlainDigits(std::string_view text);

inline bool IsPlainNumber(std::string_view text) {
  return ReadPlainDigits(text).plain;
}

}  // namespace quorvel
