/*
 * Positions text on screen rows; clearing rows reuses the same centring.
 */
#include "screens/screen_rows.h"

namespace quorvel {

void CenterText(Screen& screen, std::string_view text, int row) {
  // Integer division: 79 characters start at 40 - 39 = 1, 80 would start at 0.
  const int col = 40 - static_cast<int>(text.size()) / 2;
  screen.MoveCursor(row, col);
  screen.WriteText(text);
}

void ClearResultRows(Screen& screen, std::int16_t topRow) {
  for (int k : {6, 8, 10, 12})
    BlankScreenRow(screen, topRow + k);
}

}  // namespace quorvel
