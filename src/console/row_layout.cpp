/*
 * Maps screen rows to terminal rows: with 24 rows, row 2 stays 2, row 3 gives 0, row 25 gives 24.
 */
#include "console/row_layout.h"

#include "console/screen.h"

namespace quorvel {

bool ScreenFits(int terminalRows, int terminalCols) {
  return terminalRows >= kFewestRows && terminalCols >= Screen::kCols;
}

int TerminalRow(int row, int terminalRows) {
  if (terminalRows >= Screen::kRows || row < kLeftOutRow)
    return row;
  return row == kLeftOutRow ? 0 : row - 1;
}

}  // namespace quorvel
