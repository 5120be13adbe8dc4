/*
 * Checks Screen, a grid of 25 rows by 80 columns with a cursor, both counted from 1. Each test
 * writes at the cursor of its own Screen, then reads back rows and cursor. Text past column 80 is
 * dropped, and a position outside the grid throws Fault.
 */
#include "console/screen.h"

#include <gtest/gtest.h>

#include <string>

#include "base/fault.h"

namespace quorvel {
namespace {

std::string Blank(int n) {
  return std::string(n, ' ');
}

TEST(Screen, StartsBlankWithTheCursorHome) {
  Screen screen;
  for (int row = 1; row <= Screen::kRows; ++row)
    EXPECT_EQ(screen.Row(row), Blank(80));
  EXPECT_EQ(screen.CursorRow(), 1);
  EXPECT_EQ(screen.CursorCol(), 1);
}

TEST(Screen, WriteTextAdvancesAlongTheRowAndWriteLineGoesToTheNextRow) {
  Screen screen;
  screen.MoveCursor(6, 15);
  screen.WriteText("N1: ");
  EXPECT_EQ(screen.CursorCol(), 19);
  screen.WriteLine("12.5");
  EXPECT_EQ(screen.Row(6), Blank(14) + "N1: 12.5" + Blank(58));
  EXPECT_EQ(screen.CursorRow(), 7);
  EXPECT_EQ(screen.CursorCol(), 1);
  screen.WriteText("");
  EXPECT_EQ(screen.CursorCol(), 1);
}

TEST(Screen, ClearScreenBlanksEveryRowIncludingTheLastAndHomesTheCursor) {
  Screen screen;
  screen.MoveCursor(25, 1);
  screen.WriteText(std::string(79, 'x'));
  screen.ClearScreen();
  EXPECT_EQ(screen, Screen());
  // The cursor is checked separately, so the test does not depend on whether == compares it.
  EXPECT_EQ(screen.CursorRow(), 1);
  EXPECT_EQ(screen.CursorCol(), 1);
}

TEST(Screen, NeverWrapsNorScrolls) {
  Screen screen;
  screen.MoveCursor(25, 75);
  screen.WriteLine("abcdefghij");
  // From column 75 only a to f fit, in columns 75 to 80; g to j are lost.
  EXPECT_EQ(screen.Row(25), Blank(74) + "abcdef");
  EXPECT_EQ(screen.Row(24), Blank(80));
  EXPECT_EQ(screen.CursorRow(), 25);
}

TEST(Screen, ACursorPositionOutsideTheScreenIsAFault) {
  Screen screen;
  // One step past each edge in turn: top, bottom, left, right.
  for (auto [row, col] : {std::pair{0, 1}, {26, 1}, {1, 0}, {1, 81}}) {
    SCOPED_TRACE(testing::Message() << row << "," << col);
    EXPECT_THROW(screen.MoveCursor(row, col), Fault);
  }
  EXPECT_NO_THROW(screen.MoveCursor(25, 80));
}

}  // namespace
}  // namespace quorvel
