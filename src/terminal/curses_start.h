#pragma once

struct screen;  // the curses SCREEN

namespace quorvel {

// Starts curses on standard output and input at the size the kernel reports; nullptr when it
// cannot start (CursesStartProblem says why).
::screen* StartCurses();

// The modes curses keeps for a run, set once it has started: keys come byte by byte without echo,
// curses itself reads none of them, Ctrl+S, Ctrl+C and Ctrl+\ are keys rather than flow control
// and signals while Ctrl+Z still suspends, and no update is cut short by a waiting key. curses
// puts the shell's own modes back at the end.
void SetCursesModes();

// Whether the character type the user chose is UTF-8, so that glyphs can be sent as they are.
bool LocaleIsUtf8();

}  // namespace quorvel
