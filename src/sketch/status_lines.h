#pragma once

#include <string_view>
#include <vector>

namespace quorvel {

// The most rows the status line takes: enough for a printer's reason at the narrowest panel,
// while the picture keeps the rest.
inline constexpr int kMostStatusRows = 3;

// The status text laid out in rows of at most `width` cells: broken at the last blank that lets a
// row fit, else within a word, and on the last row cut with "…". The text is printable already
// (outside text is escaped where it is taken in); a code point that is not, which nothing should
// bring, is shown as "?" so that it cannot speak to the terminal.
std::vector<std::u32string> StatusLines(std::string_view status, int width);

}  // namespace quorvel
