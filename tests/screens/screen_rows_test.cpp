/*
 * Fills rows 11 to 19 with 80 asterisks each, clears the result rows for top row 6, and checks
 * that rows 12, 14, 16 and 18 keep just the asterisk in column 80.
 */
#include "screens/screen_rows.h"

#include <gtest/gtest.h>

#include <string>

#include "console/screen.h"

namespace quorvel {
namespace {

std::string Blank(int n) {
  return std::string(n, ' ');
}

TEST(ClearResultRows, BlanksOnlyTheFourResultRowsUpToColumn79) {
  Screen screen;
  for (int row = 11; row <= 19; ++row) {
    screen.MoveCursor(row, 1);
    screen.WriteText(std::string(80, '*'));
  }
  ClearResultRows(screen, 6);
  for (int row = 11; row <= 19; ++row) {
    SCOPED_TRACE(row);
    const bool result = row == 12 || row == 14 || row == 16 || row == 18;
    EXPECT_EQ(screen.Row(row), result ? Blank(79) + "*" : std::string(80, '*'));
  }
}

}  // namespace
}  // namespace quorvel
