#include "console/terminal/curses_output.h"

#include <curses.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <cstddef>

#include "console/terminal/glyph_table.h"
#include "console/terminal/size_notice.h"

namespace quorvel {

// Where the hardware cursor can be hidden, curses need not put it anywhere after an update;
// where it cannot, it stands at the caret of the field being edited.
CursesOutput::CursesOutput(bool utf8) {
  cursorHidden_ = curs_set(0) != ERR;
  leaveok(stdscr, cursorHidden_ ? TRUE : FALSE);
  glyphs_ = std::make_unique<GlyphTable>(utf8);
}

CursesOutput::~CursesOutput() = default;

bool CursesOutput::TooSmall() const {
  return LINES < Screen::kRows || COLS < Screen::kCols;
}

// Only cells that changed are handed to curses, and curses sends the terminal only what differs
// from what it shows, so clearing the screen and drawing it again costs no more than the change.
void CursesOutput::Draw(const Screen& screen) {
  std::array<cchar_t, Screen::kCols> run;
  for (int row = 1; row <= Screen::kRows; ++row) {
    auto& drawn = drawn_[row - 1];
    const auto changed = [&](int col) {
      return !drawnValid_ || drawn[col - 1] != screen.At(row, col);
    };
    for (int col = 1; col <= Screen::kCols;) {
      if (!changed(col)) {
        ++col;
        continue;
      }
      const int first = col;
      int length = 0;
      for (; col <= Screen::kCols && changed(col); ++col) {
        drawn[col - 1] = screen.At(row, col);
        run[length++] = (*glyphs_)[drawn[col - 1]];
      }
      // Writes cells without moving the curses cursor, so the bottom-right cell never scrolls.
      mvwadd_wchnstr(stdscr, row - 1, first - 1, run.data(), length);
    }
  }
  drawnValid_ = true;
  if (!cursorHidden_)
    wmove(stdscr, screen.CursorRow() - 1, std::min(screen.CursorCol(), Screen::kCols) - 1);
  wrefresh(stdscr);
}

// Centres the notice on the terminal, whatever its size.
void CursesOutput::ShowSizeNotice() {
  werase(stdscr);
  const auto lines = SizeNotice(LINES, COLS);
  const int top = (LINES - static_cast<int>(lines.size())) / 2;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const int length = static_cast<int>(lines[i].size());
    mvwaddnstr(stdscr, top + static_cast<int>(i), (COLS - length) / 2, lines[i].c_str(), length);
  }
  drawnValid_ = false;
  noticeShown_ = true;
  wrefresh(stdscr);
}

// The window size the kernel reports is the truth, whatever LINES and COLUMNS say.
void CursesOutput::TakeWindowSize() {
  winsize size{};
  if (::ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_row > 0 && size.ws_col > 0)
    resizeterm(size.ws_row, size.ws_col);
}

// After a resize or a resume the terminal's contents are unknown, so everything is sent again.
void CursesOutput::Clear() {
  werase(stdscr);
  clearok(curscr, TRUE);
  drawnValid_ = false;
  noticeShown_ = false;
}

}  // namespace quorvel
