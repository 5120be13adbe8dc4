#pragma once

#include <cstddef>
#include <string_view>

namespace quorvel {

// The characters an entry field takes when they are typed.
inline constexpr std::string_view kEntryCharacters = "0123456789-.";
// The most characters an entry holds.
inline constexpr std::size_t kEntryLength = 18;

// True for a text that typing into an entry field can give: digits with at most one point, a
// minus only in first place, at most kEntryLength characters, and at least one digit (a lone
// "-" or "." is what a field hands back as 0, but it is no number).
bool IsPlainNumber(std::string_view text);

}  // namespace quorvel
