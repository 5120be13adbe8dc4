#include "console/terminal/size_notice.h"

#include <sstream>

#include "console/screen.h"

namespace quorvel {

// Each of the two parts starts a line of its own and fills lines word by word; a word longer
// than a line is cut to it.
std::vector<std::string> SizeNotice(int rows, int cols) {
  std::vector<std::string> lines;
  if (rows < 1 || cols < 1)
    return lines;
  std::ostringstream needs;
  needs << "Quorvel needs a terminal of at least " << Screen::kCols << 'x' << Screen::kRows << ';';
  std::ostringstream has;
  has << "this one is " << cols << 'x' << rows << '.';
  const auto width = static_cast<std::size_t>(cols);
  for (const std::string& part : {needs.str(), has.str()}) {
    std::istringstream words(part);
    bool first = true;
    std::string word;
    while (words >> word) {
      word = word.substr(0, width);
      if (!first && lines.back().size() + 1 + word.size() <= width)
        lines.back() += ' ' + word;
      else
        lines.push_back(word);
      first = false;
    }
  }
  if (lines.size() > static_cast<std::size_t>(rows))
    lines.resize(static_cast<std::size_t>(rows));
  return lines;
}

}  // namespace quorvel
