#include "screen_picture.h"

#include <vector>

#include "console/cp437.h"

namespace quorvel {
namespace {

// Appends the UTF-8 encoding of a code point.
void AppendUtf8(std::string& out, char32_t u) {
  if (u < 0x80) {
    out += static_cast<char>(u);
  } else if (u < 0x800) {
    out += static_cast<char>(0xC0 | (u >> 6));
    out += static_cast<char>(0x80 | (u & 0x3F));
  } else if (u < 0x10000) {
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

// Splits a picture into its lines, dropping one leading and one trailing newline.
std::vector<std::string> PictureLines(std::string_view picture) {
  if (!picture.empty() && picture.front() == '\n')
    picture.remove_prefix(1);
  if (!picture.empty() && picture.back() == '\n')
    picture.remove_suffix(1);
  std::vector<std::string> lines;
  while (true) {
    const auto end = picture.find('\n');
    lines.emplace_back(picture.substr(0, end));
    if (end == std::string_view::npos)
      break;
    picture.remove_prefix(end + 1);
  }
  return lines;
}

}  // namespace

std::string GlyphText(std::string_view bytes) {
  std::string out;
  for (char c : bytes)
    AppendUtf8(out, Cp437ToUnicode(static_cast<std::uint8_t>(c)));
  return out;
}

std::string RowPicture(const Screen& screen, int row) {
  return GlyphText(screen.Row(row)) + "|";
}

std::string ScreenPicture(const Screen& screen, int firstRow, int lastRow) {
  std::string out;
  for (int row = firstRow; row <= lastRow; ++row)
    out += RowPicture(screen, row) + "\n";
  return out;
}

std::string PictureLiteral(const Screen& screen, int firstRow, int lastRow) {
  return "R\"(\n" + ScreenPicture(screen, firstRow, lastRow) + ")\"";
}

::testing::AssertionResult ShowsPicture(const Screen& screen, std::string_view picture,
                                        int firstRow) {
  const std::vector<std::string> lines = PictureLines(picture);
  const int lastRow = firstRow + static_cast<int>(lines.size()) - 1;
  if (firstRow < 1 || lastRow > Screen::kRows) {
    return ::testing::AssertionFailure()
           << "the picture covers rows " << firstRow << " to " << lastRow << ", outside the screen";
  }
  for (int row = firstRow; row <= lastRow; ++row) {
    const std::string& expected = lines[static_cast<std::size_t>(row - firstRow)];
    const std::string actual = RowPicture(screen, row);
    if (expected != actual) {
      return ::testing::AssertionFailure()
             << "row " << row << " differs\n  expected: " << expected << "\n    actual: " << actual
             << "\nactual rows " << firstRow << " to " << lastRow << ":\n"
             << PictureLiteral(screen, firstRow, lastRow);
    }
  }
  return ::testing::AssertionSuccess();
}

}  // namespace quorvel
