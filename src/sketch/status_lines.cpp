#include "sketch/status_lines.h"

#include <algorithm>
#include <string>

#include "sketch/sketch_grid.h"

namespace quorvel {
namespace {

constexpr char32_t kEllipsis = U'\u2026';

bool Printable(char32_t c) {
  return (c >= U' ' && c <= U'~') || c == kEllipsis;
}

}  // namespace

std::vector<std::u32string> StatusLines(std::string_view status, int width) {
  std::vector<std::u32string> rows;
  if (width < 1)
    return rows;
  std::u32string rest = CodePoints(status);
  for (char32_t& c : rest) {
    if (!Printable(c))
      c = U'?';
  }
  const auto cells = static_cast<std::size_t>(width);
  while (!rest.empty()) {
    if (rest.size() <= cells) {
      rows.push_back(rest);
      break;
    }
    if (static_cast<int>(rows.size()) + 1 == kMostStatusRows) {
      rows.push_back(rest.substr(0, cells - 1) + kEllipsis);
      break;
    }
    // At the last blank that lets the row fit, unless the word after it is longer than a row
    // itself (an address, say): that is cut where the row ends rather than leave a row empty.
    const std::size_t blank = rest.rfind(U' ', cells);
    std::size_t cut = cells;
    if (blank != std::u32string::npos && blank > 0) {
      const std::size_t wordEnd = std::min(rest.find(U' ', blank + 1), rest.size());
      if (wordEnd - (blank + 1) <= cells)
        cut = blank;
    }
    rows.push_back(rest.substr(0, cut));
    rest.erase(0, cut);
    if (!rest.empty() && rest.front() == U' ')
      rest.erase(0, 1);
  }
  return rows;
}

}  // namespace quorvel
