/*
 * Checks where the 25 screen rows land on terminals of several heights and which terminal sizes
 * are big enough. A helper turns the row-by-row answers round into what each terminal row shows,
 * so that gaps and collisions come to light.
 */
#include "console/row_layout.h"

#include <gtest/gtest.h>

#include <vector>

#include "console/screen.h"

namespace quorvel {
namespace {

// The screen row each terminal row shows, 0 for none: what a user of that terminal sees.
std::vector<int> RowsShown(int terminalRows) {
  std::vector<int> shown(static_cast<std::size_t>(terminalRows), 0);
  for (int row = 1; row <= Screen::kRows; ++row) {
    const int at = TerminalRow(row, terminalRows);
    if (at == 0)
      continue;
    EXPECT_GE(at, 1) << "row " << row;
    EXPECT_LE(at, terminalRows) << "row " << row;
    // The slot must still hold its starting 0; anything else is a row placed there earlier.
    EXPECT_EQ(shown[static_cast<std::size_t>(at - 1)], 0) << "two rows on terminal row " << at;
    shown[static_cast<std::size_t>(at - 1)] = row;
  }
  return shown;
}

TEST(RowLayoutTest, TwentyFiveRowsOrMoreShowTheScreenAsItIsAndTwentyFourLeaveOutRowThree) {
  struct Case {
    int terminalRows;
    std::vector<int> shown;
  };
  // At 24 rows, row 4 moves up to terminal row 3 and row 25 to 24; at 30, the five terminal rows
  // left over stay 0.
  const Case cases[] = {
      {24,
       {1, 2, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25}},
      {25,
       {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25}},
      {30, {1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 13, 14, 15,
            16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 0,  0,  0,  0,  0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.terminalRows);
    EXPECT_EQ(RowsShown(c.terminalRows), c.shown);
  }
}

TEST(RowLayoutTest, TheScreenFitsFrom80x24On) {
  struct Case {
    int rows;
    int cols;
    bool fits;
  };
  // Both limits count: one row or one column short is enough to refuse.
  const Case cases[] = {{24, 80, true},  {25, 80, true},  {60, 200, true}, {23, 80, false},
                        {24, 79, false}, {25, 79, false}, {0, 0, false}};
  for (const Case& c : cases)
    EXPECT_EQ(ScreenFits(c.rows, c.cols), c.fits) << c.rows << "x" << c.cols;
}

}  // namespace
}  // namespace quorvel
