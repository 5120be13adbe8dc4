/*
 * Keeps the cell grid and write position in memory; checked cursor moves let the writers index
 * cells directly, stopping only at the right edge.
 */
#include "console/screen.h"

#include <string>

#include "base/fault.h"

namespace quorvel {

Screen::Screen() {
  ClearScreen();
}

void Screen::ClearScreen() {
  for (auto& row : cells_)
    row.fill(' ');
  cursorRow_ = 1;
  cursorCol_ = 1;
}

void Screen::MoveCursor(int row, int col) {
  if (row < 1 || row > kRows || col < 1 || col > kCols) {
    throw Fault("cursor position outside the screen: row " + std::to_string(row) + ", column " +
                std::to_string(col));
  }
  cursorRow_ = row;
  cursorCol_ = col;
}

void Screen::WriteText(std::string_view text) {
  auto& row = cells_[cursorRow_ - 1];
  for (char c : text) {
    // From column 79, "abc" stores a and b, leaves the cursor at 81 and drops c.
    if (cursorCol_ > kCols)
      break;
    row[cursorCol_ - 1] = static_cast<std::uint8_t>(c);
    ++cursorCol_;
  }
}

void Screen::WriteLine(std::string_view text) {
  WriteText(text);
  // On row 25 the next line overwrites this one from column 1.
  if (cursorRow_ < kRows)
    ++cursorRow_;
  cursorCol_ = 1;
}

std::uint8_t Screen::At(int row, int col) const {
  // Row or column 0 becomes a huge index, so at() throws std::out_of_range, not Fault.
  return cells_.at(row - 1).at(col - 1);
}

std::string Screen::Row(int row) const {
  const auto& cells = cells_.at(row - 1);
  return std::string(cells.begin(), cells.end());
}

}  // namespace quorvel
