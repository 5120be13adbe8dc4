/*
 * Pins down where CenterText puts a text on the 80-column Screen: it starts at column 40 less half
 * the length, rounded down, and leaves column 80 alone. Results are read back from the screen's
 * rows and cursor.
 */
#include "console/center_text.h"

#include <gtest/gtest.h>

#include <string>

#include "console/screen.h"

namespace quorvel {
namespace {

std::string Blank(int n) {
  return std::string(n, ' ');
}

TEST(CenterText, StartsAtColumnFortyLessHalfTheLength) {
  struct Case {
    std::string text;
    int firstCol;
  };
  const Case cases[] = {
      {Blank(79), 1},
      {"[F2] Clear  [F5] Clear all  [F6] N,E or X,Y  [F10] Calculate  [ESC] Quit", 4},
      {"Type number between 1 and 9, then [RETURN] to accept", 14},
      {"Printer needs attention, [ESC] to continue...", 18},
      {"Printing...", 35},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    Screen screen;
    screen.MoveCursor(25, 80);
    screen.WriteText("#");
    // Written as x's of the same length, because blanks in the sample texts could not be told from
    // the background.
    CenterText(screen, std::string(c.text.size(), 'x'), 25);
    const std::string row = screen.Row(25);
    EXPECT_EQ(row.find('x'), static_cast<size_t>(c.firstCol - 1));
    // Zero-based index of the last x: 11 characters from column 35 end at index 44.
    EXPECT_EQ(row.rfind('x'), c.firstCol - 2 + c.text.size());
    EXPECT_EQ(row[79], '#') << "column 80 is never written";
  }
}

TEST(CenterText, EmptyTextLeavesTheCursorAtColumnForty) {
  Screen screen;
  CenterText(screen, "", 3);
  for (int row = 1; row <= Screen::kRows; ++row)
    EXPECT_EQ(screen.Row(row), Blank(80));
  EXPECT_EQ(screen.CursorRow(), 3);
  EXPECT_EQ(screen.CursorCol(), 40);
}

}  // namespace
}  // namespace quorvel
