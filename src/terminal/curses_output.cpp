#include "terminal/curses_output.h"

#include <curses.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cwchar>
#include <utility>

#include "console/row_layout.h"
#include "terminal/glyph_table.h"
#include "terminal/size_notice.h"

namespace quorvel {
namespace {

// curses keeps three copies of every cell of the window, some 84 bytes a cell, though nothing is
// drawn outside the top-left 80x25; and it cannot count 32768 rows or columns at all. So a larger
// window is taken as this large each way: whatever size a terminal reports, up to 65535 by 65535,
// curses holds no more than some 22 MB for it.
constexpr int kLargestSide = 512;

}  // namespace

std::optional<WindowSize> CursesWindowSize() {
  winsize size{};
  if (::ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) != 0 || size.ws_row == 0 || size.ws_col == 0)
    return std::nullopt;
  return WindowSize{std::min<int>(size.ws_row, kLargestSide),
                    std::min<int>(size.ws_col, kLargestSide),
                    size.ws_row > kLargestSide || size.ws_col > kLargestSide,
                    static_cast<double>(size.ws_xpixel) / size.ws_col,
                    static_cast<double>(size.ws_ypixel) / size.ws_row};
}

// Where the hardware cursor can be hidden, curses need not put it anywhere after an update;
// where it cannot, it stands at the caret of the field being edited.
CursesOutput::CursesOutput(bool utf8) : utf8_(utf8) {
  cursorHidden_ = curs_set(0) != ERR;
  leaveok(stdscr, cursorHidden_ ? TRUE : FALSE);
  glyphs_ = std::make_unique<GlyphTable>(utf8);
  if (const std::optional<WindowSize> size = CursesWindowSize())
    cellShape_.TakeWindow(size->cellWidth, size->cellHeight);
}

CursesOutput::~CursesOutput() = default;

bool CursesOutput::TooSmall() const {
  return !ScreenFits(LINES, COLS);
}

// Only cells that changed are handed to curses, and curses sends the terminal only what differs
// from what it shows, so clearing the screen and drawing it again costs no more than the change.
// Each screen row goes to the terminal row the layout gives it; a row the layout leaves out is
// not sent.
void CursesOutput::Draw(const Screen& screen) {
  if (layoutRows_ != std::min(LINES, Screen::kRows)) {
    layoutRows_ = std::min(LINES, Screen::kRows);
    drawnValid_ = false;  // what curses holds stands in other rows
  }
  if (panelStale_)
    DrawPanel();
  std::array<cchar_t, Screen::kCols> run;
  for (int row = 1; row <= Screen::kRows; ++row) {
    const int terminalRow = TerminalRow(row, layoutRows_);
    if (terminalRow == 0)
      continue;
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
      mvwadd_wchnstr(stdscr, terminalRow - 1, first - 1, run.data(), length);
    }
  }
  drawnValid_ = true;
  if (!cursorHidden_) {
    // The caret is never on the row left out; were it, the cursor would stand on the top row.
    const int cursorRow = std::max(TerminalRow(screen.CursorRow(), layoutRows_), 1);
    wmove(stdscr, cursorRow - 1, std::min(screen.CursorCol(), Screen::kCols) - 1);
  }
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
  panelStale_ = true;
  panelPlace_.reset();
  wrefresh(stdscr);
}

// The window size the kernel reports is the truth, whatever LINES and COLUMNS say, up to the
// largest that curses is given.
void CursesOutput::TakeWindowSize() {
  if (const std::optional<WindowSize> size = CursesWindowSize()) {
    resizeterm(size->rows, size->cols);
    if (cellShape_.TakeWindow(size->cellWidth, size->cellHeight))
      panelStale_ = true;
  }
}

bool CursesOutput::TakeCellAnswer(int cellWidth, int cellHeight) {
  if (!cellShape_.TakeAnswer(cellWidth, cellHeight))
    return false;
  panelStale_ = true;
  return true;
}

// After a resize or a resume the terminal's contents are unknown, so everything is sent again.
void CursesOutput::Clear() {
  werase(stdscr);
  clearok(curscr, TRUE);
  drawnValid_ = false;
  noticeShown_ = false;
  panelStale_ = true;
  panelPlace_.reset();
}

void CursesOutput::SetPanel(PanelPainter painter) {
  panel_ = std::move(painter);
  panelStale_ = true;
}

// Cells are compared with what curses holds and only runs that changed are written; curses then
// sends the terminal only what differs from what it shows.
void CursesOutput::DrawPanel() {
  panelStale_ = false;
  const std::optional<PanelPlace> place = TooSmall() ? std::nullopt : PanelPlaceFor(LINES, COLS);
  if (place != panelPlace_) {
    // A new place comes only with a new size, after which curses holds blanks everywhere.
    panelPlace_ = place;
    panelDrawn_.clear();
    if (place)
      panelDrawn_.assign(static_cast<std::size_t>(place->height),
                         std::u32string(static_cast<std::size_t>(place->width), U' '));
  }
  if (!place)
    return;
  std::vector<std::u32string> rows;
  if (panel_)
    rows = panel_(place->width, place->height, utf8_, cellShape_.Aspect());
  rows.resize(static_cast<std::size_t>(place->height));
  std::vector<cchar_t> run(static_cast<std::size_t>(place->width));
  for (int row = 0; row < place->height; ++row) {
    std::u32string& wanted = rows[static_cast<std::size_t>(row)];
    wanted.resize(static_cast<std::size_t>(place->width), U' ');
    std::u32string& drawn = panelDrawn_[static_cast<std::size_t>(row)];
    for (int col = 0; col < place->width;) {
      if (wanted[col] == drawn[col]) {
        ++col;
        continue;
      }
      const int first = col;
      int length = 0;
      for (; col < place->width && wanted[col] != drawn[col]; ++col) {
        drawn[col] = wanted[col];
        // Control characters would move the terminal's cursor: none comes from the painter, and
        // none is ever sent.
        const wchar_t glyph[2] = {drawn[col] < U' ' ? L' ' : static_cast<wchar_t>(drawn[col]),
                                  L'\0'};
        setcchar(&run[static_cast<std::size_t>(length++)], glyph, A_NORMAL, 0, nullptr);
      }
      mvwadd_wchnstr(stdscr, place->top + row, place->left + first, run.data(), length);
    }
  }
}

}  // namespace quorvel
