#pragma once

namespace quorvel {

// Where the rows of the 80x25 screen stand on a terminal. With 25 rows or more the screen is
// shown as it is, from the top. With 24, the size most terminals open at, row 3 is left out: it
// is blank on every screen (the banner is on row 1, the first text under it on row 4), and rows 4
// to 25 stand one row higher. Fewer rows, or fewer than 80 columns, cannot show the screen.
inline constexpr int kFewestRows = 24;
inline constexpr int kLeftOutRow = 3;

// Whether a terminal of this size shows the screen.
bool ScreenFits(int terminalRows, int terminalCols);

// The terminal row (1-based) that shows screen row `row` on a terminal of `terminalRows` rows
// where the screen fits; 0 for the row that such a terminal leaves out.
int TerminalRow(int row, int terminalRows);

}  // namespace quorvel
