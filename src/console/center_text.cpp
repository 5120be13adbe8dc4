/*
 * Centres text by its length: 5 characters start at column 38.
 */
#include "console/center_text.h"

namespace quorvel {

void CenterText(Screen& screen, std::string_view text, int row) {
  const int col = 40 - static_cast<int>(text.size()) / 2;
  screen.MoveCursor(row, col);
  screen.WriteText(text);
}

}  // namespace quorvel
