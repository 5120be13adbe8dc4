#include "console/console.h"

namespace quorvel {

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
