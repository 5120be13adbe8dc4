#pragma once

#include <curses.h>

#include <array>
#include <cstdint>

namespace quorvel {

// The curses cell that shows each code page 437 byte: its Unicode glyph when the terminal speaks
// UTF-8, else its ASCII stand-in. Built once, so presenting a screen converts nothing.
class GlyphTable {
 public:
  explicit GlyphTable(bool utf8);

  const cchar_t& operator[](std::uint8_t byte) const { return cells_[byte]; }

 private:
  std::array<cchar_t, 256> cells_{};
};

}  // namespace quorvel
