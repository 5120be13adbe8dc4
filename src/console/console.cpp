#include "console/console.h"

#include <string>

namespace quorvel {

void CenterText(Screen& screen, std::string_view text, int row) {
  const int col = 40 - static_cast<int>(text.size()) / 2;
  screen.MoveCursor(row, col);
  screen.WriteText(text);
}

void ClearResultRows(Screen& screen, std::int16_t topRow) {
  const std::string blanks(79, ' ');
  for (int k : {6, 8, 10, 12}) {
    screen.MoveCursor(topRow + k, 1);
    screen.WriteText(blanks);
  }
}

KeyEvent GetKey(Console& console) {
  for (;;) {
    KeyEvent key = GetKeyOrPaste(console);
    if (!key.paste)
      return key;
  }
}

KeyEvent GetKeyOrPaste(Console& console) {
  // Discarding before the screen is shown means a key pressed in answer to what is shown is never
  // lost, however quickly it comes.
  console.keyboard.DiscardTypeAhead();
  console.display.Present(console.screen);
  return console.keyboard.ReadKey();
}

}  // namespace quorvel
