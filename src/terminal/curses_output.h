#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "console/display.h"
#include "console/screen.h"
#include "terminal/cell_shape.h"
#include "terminal/panel_place.h"

namespace quorvel {

class GlyphTable;

// The window size the kernel reports, cut to the largest that curses is given; `cut` tells when
// it was larger. nullopt when the kernel reports none.
struct WindowSize {
  int rows = 0;
  int cols = 0;
  bool cut = false;
  // A cell's size in pixels, from the window's as the kernel reports it; 0 where it reports none.
  double cellWidth = 0;
  double cellHeight = 0;
};
std::optional<WindowSize> CursesWindowSize();

// The screen on curses' standard screen, in the top-left 80 columns, its rows where the row
// layout puts them for the terminal's height, by curses' own minimal update, with the panel
// beside it where the terminal has room; or, while the terminal is too small for the screen, the
// size notice. Used once curses has started.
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
  // Keeps the painter of the panel; the next Draw paints it, and every Draw after a change of
  // size. Between those the panel costs nothing: a typed key sends what it sent without one.
  void SetPanel(PanelPainter painter);
  // The notice, drawn once per size: keys typed meanwhile change nothing on it.
  void ShowSizeNotice();
  bool NoticeShown() const { return noticeShown_; }
  // Takes the terminal's present size from the kernel, and its cell's shape where the kernel
  // reports pixels; a size beyond what curses can hold well is taken as the largest it is given.
  void TakeWindowSize();
  // Takes the terminal's answer to the cell-size query; the next Draw paints the panel again when
  // the shape changed, and true says so.
  bool TakeCellAnswer(int cellWidth, int cellHeight);
  // Forgets what the terminal shows, so that the next drawing sends everything.
  void Clear();

 private:
  // Paints the panel at the place the present size gives it, handing curses the cells that
  // differ from what it holds there.
  void DrawPanel();

  std::unique_ptr<GlyphTable> glyphs_;
  bool utf8_ = false;
  PanelPainter panel_;
  CellShape cellShape_;
  bool panelStale_ = true;                  // the panel's cells must be painted again
  std::optional<PanelPlace> panelPlace_;    // where curses holds the panel now
  std::vector<std::u32string> panelDrawn_;  // the panel's cells as curses holds them
  std::array<std::array<std::uint8_t, Screen::kCols>, Screen::kRows> drawn_{};  // given to curses
  bool drawnValid_ = false;  // false: curses holds something else (blank, the notice)
  int layoutRows_ = 0;       // the terminal rows the drawn screen was laid out for
  bool noticeShown_ = false;
  bool cursorHidden_ = true;  // false: the terminal cannot hide it, so it stands at the caret
};

}  // namespace quorvel
