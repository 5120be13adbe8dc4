// The least a curses program must do to show the calculator's entry screen: the yardstick for the
// calculator's start-up time. It draws the same cells, then waits for a key and ends.
#include <curses.h>

#include <clocale>

namespace {

// The entry screen's rows that are not blank, as row and text.
struct Line {
  int row;
  int col;
  const char* text;
};

constexpr Line kLines[] = {
    {1, 12, "════════════════════ Quorvel (v1.8) ════════════════════"},
    {4, 17, "♦♦♦♦♦ Enter Coordinates of three points: ♦♦♦♦♦"},
    {6, 15, "N1: _■■■■■■■■■■■■■■■■■♦"},
    {6, 45, "E1:"},
    {8, 15, "N2:"},
    {8, 45, "E2:"},
    {10, 15, "N3:"},
    {10, 45, "E3:"},
    {25, 4, "[F2] Clear  [F5] Clear all  [F6] N,E or X,Y  [F10] Calculate  [ESC] Quit"},
};

}  // namespace

// Draws, waits for one key, ends.
int main() {
  std::setlocale(LC_CTYPE, "");
  initscr();
  cbreak();
  noecho();
  curs_set(0);
  for (const Line& line : kLines)
    mvaddstr(line.row - 1, line.col - 1, line.text);
  refresh();
  getch();
  endwin();
  return 0;
}
