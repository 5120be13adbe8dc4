#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace quorvel {

// The 80x25 character screen: one code page 437 byte per cell and the position where the next
// write begins. It is the one truth of what is shown; a display backend only copies it out.
// Rows and columns are 1-based. The hardware cursor is never shown.
class Screen {
 public:
  static constexpr int kRows = 25;
  static constexpr int kCols = 80;

  Screen();

  // Every cell becomes a space; the cursor goes to row 1, column 1.
  void ClearScreen();
  // Moves the write position; a position outside the screen is a fault.
  void MoveCursor(int row, int col);
  // Writes the bytes from the cursor rightwards on its row; the cursor ends just right of them.
  // Bytes that would fall past column 80 are dropped: the screen never wraps.
  void WriteText(std::string_view text);
  // As WriteText, then the cursor goes to column 1 of the next row (it stays on row 25 there:
  // the screen never scrolls).
  void WriteLine(std::string_view text);

  std::uint8_t At(int row, int col) const;
  // The 80 bytes of one row.
  std::string Row(int row) const;
  int CursorRow() const { return cursorRow_; }
  // The column of the next write; 81 after a write that ended in column 80.
  int CursorCol() const { return cursorCol_; }

  bool operator==(const Screen&) const = default;

 private:
  std::array<std::array<std::uint8_t, kCols>, kRows> cells_;
  int cursorRow_ = 1;
  int cursorCol_ = 1;
};

}  // namespace quorvel
