#include "screen_picture.h"

#include <vector>

#include "console/cp437.h"
#include "support/picture_text.h"

namespace quorvel {
namespace {}  // namespace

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
  const std::vector<std::string> lines = PictureRows(picture);
  const int lastRow = firstRow + static_cast<int>(lines.size()) - 1;
  if (firstRow < 1 || lastRow > Screen::kRows) {
    return ::testing::AssertionFailure()
           << "the picture covers rows " << firstRow << " to " << lastRow << ", outside the screen";
  }
  for (int row = firstRow; row <= lastRow; ++row) {
    const std::string expected = lines[static_cast<std::size_t>(row - firstRow)] + "|";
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
