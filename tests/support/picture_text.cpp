/*
 * Encodes code points as UTF-8 and splits a drawn screen into rows for comparison.
 */
#include "support/picture_text.h"

namespace quorvel {

void AppendUtf8(std::string& out, char32_t u) {
  if (u < 0x80) {
    out += static_cast<char>(u);
  } else if (u < 0x800) {
    out += static_cast<char>(0xC0 | (u >> 6));
    out += static_cast<char>(0x80 | (u & 0x3F));
  } else if (u < 0x10000) {
    // U+2550, the double line of a title bar, becomes E2 95 90: the top four bits, then two groups
    // of six.
    out += static_cast<char>(0xE0 | (u >> 12));
    out += static_cast<char>(0x80 | ((u >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (u & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (u >> 18));
    out += static_cast<char>(0x80 | ((u >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((u >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (u & 0x3F));
  }
}

std::vector<std::string> PictureRows(std::string_view picture) {
  if (picture.starts_with('\n'))
    picture.remove_prefix(1);
  if (picture.ends_with('\n'))
    picture.remove_suffix(1);
  std::vector<std::string> rows;
  while (true) {
    const auto end = picture.find('\n');
    std::string_view line = picture.substr(0, end);
    // Only the one closing bar goes, so blanks before it stay and the row keeps its full width.
    if (line.ends_with('|'))
      line.remove_suffix(1);
    rows.emplace_back(line);
    // The text after the last newline is a row too, so an empty picture gives one empty row.
    if (end == std::string_view::npos)
      break;
    picture.remove_prefix(end + 1);
  }
  return rows;
}

}  // namespace quorvel
