#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace quorvel {

// The most characters a text from outside the program takes up when it is shown, "…" included.
inline constexpr std::size_t kLongestOutsideText = 200;

// How a text from outside is shown, for a place that asks for another form than the usual one.
struct PrintableForm {
  std::size_t longest = kLongestOutsideText;  // characters at most, the ellipsis included
  std::string_view ellipsis = "\u2026";       // what ends a text cut short
  std::size_t ellipsisWidth = 1;              // the characters the ellipsis takes up
  // What stands for each byte that is not printable ASCII, '\0' for its \xHH escape. Where no
  // escape is written, a backslash stands for itself.
  char unprintable = '\0';
};

// A text that came from outside the program (a printer's status message, a server's reason, a
// file name, an address, a field of a file, a pasted piece) made safe to put before the user:
// every byte that is not printable ASCII becomes \xHH and a backslash becomes \\, so that nothing
// in it can speak to the terminal or pass for another line; a text longer than `longest`
// characters is cut and ends in "…".
std::string PrintableText(std::string_view text, std::size_t longest = kLongestOutsideText);
// The same in another form: a text longer than form.longest is cut to what fits beside the
// ellipsis.
std::string PrintableText(std::string_view text, const PrintableForm& form);

}  // namespace quorvel
