/*
 * Turns screen rows into UTF-8 text and compares them with a picture written in a test. A row's
 * bytes go through GlyphText and gain a closing bar in RowPicture, on which the larger pictures,
 * the terminal rows and the failure messages are built. ShowsPicture checks the row range first,
 * then one terminal height after the other, and returns at the first mismatch.
 */
#include "screen_picture.h"

#include <vector>

#include "console/cp437.h"
#include "console/row_layout.h"
#include "support/picture_text.h"

namespace quorvel {
namespace {}  // namespace

std::string GlyphText(std::string_view bytes) {
  std::string out;
  // Where char is signed, byte 205 is held as -51; the cast gives 205 back.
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

std::vector<std::string> TerminalRows(const Screen& screen, int terminalRows) {
  std::vector<std::string> rows(static_cast<std::size_t>(terminalRows),
                                std::string(Screen::kCols, ' ') + "|");
  for (int row = 1; row <= Screen::kRows; ++row) {
    // TerminalRow counts from 1 and gives 0 for a row the terminal leaves out. With 24 rows,
    // screen row 4 stands on terminal row 3, so it goes to index 2.
    if (const int at = TerminalRow(row, terminalRows); at != 0)
      rows[static_cast<std::size_t>(at - 1)] = RowPicture(screen, row);
  }
  return rows;
}

// The picture's rows are compared as an 80x25 terminal shows them, then as an 80x24 one does,
// where they stand one row higher from row 4 on and where row 3, which it leaves out, must hold
// nothing.
::testing::AssertionResult ShowsPicture(const Screen& screen, std::string_view picture,
                                        int firstRow) {
  const std::vector<std::string> lines = PictureRows(picture);
  // Inclusive: three lines from row 5 on cover rows 5 to 7.
  const int lastRow = firstRow + static_cast<int>(lines.size()) - 1;
  if (firstRow < 1 || lastRow > Screen::kRows) {
    return ::testing::AssertionFailure()
           << "the picture covers rows " << firstRow << " to " << lastRow << ", outside the screen";
  }
  for (const int terminalRows : {Screen::kRows, kFewestRows}) {
    const std::vector<std::string> shown = TerminalRows(screen, terminalRows);
    for (int row = firstRow; row <= lastRow; ++row) {
      const std::string expected = lines[static_cast<std::size_t>(row - firstRow)] + "|";
      const int at = TerminalRow(row, terminalRows);
      // A left-out row has no place in shown, and at - 1 would fall outside it, so that row is
      // compared straight from the screen.
      const std::string actual =
          at != 0 ? shown[static_cast<std::size_t>(at - 1)] : RowPicture(screen, row);
      if (expected != actual) {
        return ::testing::AssertionFailure()
               << "on " << Screen::kCols << "x" << terminalRows << ", row " << row
               << " differs\n  expected: " << expected << "\n    actual: " << actual
               << "\nactual rows " << firstRow << " to " << lastRow << ":\n"
               << PictureLiteral(screen, firstRow, lastRow);
      }
    }
  }
  // Checked even when the picture does not reach this row, so stray text there fails a picture of
  // other rows too.
  const std::string blank = std::string(Screen::kCols, ' ') + "|";
  if (RowPicture(screen, kLeftOutRow) != blank) {
    return ::testing::AssertionFailure()
           << "row " << kLeftOutRow << " holds " << RowPicture(screen, kLeftOutRow) << ", which an "
           << Screen::kCols << "x" << kFewestRows << " terminal leaves out";
  }
  return ::testing::AssertionSuccess();
}

}  // namespace quorvel
