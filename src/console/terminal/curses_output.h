#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "console/screen.h"

namespace quorvel {

class GlyphTable;

// The screen on curses' standard screen, in the top-left 80x25 cells, by curses' own minimal
// update; or, while the terminal is too small for it, the size notice. Used once curses has
// started.
class CursesOutput {
 public:
  // Hides the hardware cursor where the terminal can; `utf8`: glyphs may be sent as they are.
  explicit CursesOutput(bool utf8);
  ~CursesOutput();
  CursesOutput(const CursesOutput&) = delete;
  CursesOutput& operator=(const CursesOutput&) = delete;

  // Whether the terminal is smaller than the screen.
  bool TooSmall() const;
  // Sends curses the cells that differ from what it was last given, then updates the terminal.
  void Draw(const Screen& screen);
  // The notice, drawn once per size: keys typed meanwhile change nothing on it.
  void ShowSizeNotice();
  bool NoticeShown() const { return noticeShown_; }
  // Takes the terminal's present size from the kernel.
  void TakeWindowSize();
  // Forgets what the terminal shows, so that the next drawing sends everything.
  void Clear();

 private:
  std::unique_ptr<GlyphTable> glyphs_;
  std::array<std::array<std::uint8_t, Screen::kCols>, Screen::kRows> drawn_{};  // given to curses
  bool drawnValid_ = false;  // false: curses holds something else (blank, the notice)
  bool noticeShown_ = false;
  bool cursorHidden_ = true;  // false: the terminal cannot hide it, so it stands at the caret
};

}  // namespace quorvel
