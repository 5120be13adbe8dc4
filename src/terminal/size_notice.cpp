#include "terminal/size_notice.h"

#include <string_view>

#include "console/row_layout.h"
#include "console/screen.h"

namespace quorvel {

// Each of the two parts starts a line of its own and fills lines word by word; a word longer
// than a line is cut to it. Plain string work: a stream here would bring the C++ library's whole
// locale machinery into the program for one notice.
std::vector<std::string> SizeNotice(int rows, int cols) {
  std::vector<std::string> lines;
  if (rows < 1 || cols < 1)
    return lines;
  const std::string needs = "Quorvel needs a terminal of at least " +
                            std::to_string(Screen::kCols) + 'x' + std::to_string(kFewestRows) + ';';
  const std::string has = "this one is " + std::to_string(cols) + 'x' + std::to_string(rows) + '.';
  const auto width = static_cast<std::size_t>(cols);
  for (std::string_view part : {std::string_view(needs), std::string_view(has)}) {
    bool first = true;
    while (!part.empty()) {
      const std::size_t blank = part.find(' ');
      const std::string_view word = part.substr(0, std::min(blank, width));
      part.remove_prefix(blank == std::string_view::npos ? part.size() : blank + 1);
      if (word.empty())
        continue;
      if (!first && lines.back().size() + 1 + word.size() <= width)
        (lines.back() += ' ') += word;
      else
        lines.emplace_back(word);
      first = false;
    }
  }
  if (lines.size() > static_cast<std::size_t>(rows))
    lines.resize(static_cast<std::size_t>(rows));
  return lines;
}

}  // namespace quorvel
