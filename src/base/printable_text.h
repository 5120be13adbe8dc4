#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace quorvel {

// The most characters a text from outside the program takes up when it is shown, "…" included.
inline constexpr std::size_t kLongestOutsideText = 200;

// A text that came from outside the program (a printer's status message, a server's reason, a
// file name, an address) made safe to put before the user: every byte that is not printable
// ASCII becomes \xHH and a backslash becomes \\, so that nothing in it can speak to the terminal
// or pass for another line; a text longer than `longest` characters is cut and ends in "…".
std::string PrintableText(std::string_view text, std::size_t longest = kLongestOutsideText);

}  // namespace quorvel
