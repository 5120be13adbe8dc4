#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "console/display.h"
#include "console/key_event.h"
#include "console/keyboard.h"
#include "console/screen.h"

namespace quorvel {

// The screen the program draws on, with the devices that show it and deliver keys.
struct Console {
  Console(Display& display, Keyboard& keyboard) : display(display), keyboard(keyboard) {}

  Screen screen;
  Display& display;
  Keyboard& keyboard;
  // Columns 1 to 79 of row 25 as they were before a notice of the program's own covered them;
  // empty while no notice stands.
  std::optional<std::string> noticeCovers;
};

// Shows a notice of the program's own on row 25 until the next key: then the row is as it was
// before, and the key acts as usual, unless it is Esc, which only takes the notice down.
void ShowNotice(Console& console, std::string_view notice);

// Discards type-ahead so that only a key pressed from now on counts, shows the screen, and waits
// for that key. A paste is no key: it is dropped, so it can never close a screen or answer one.
// While a paste stalls, row 25 says so and Esc gives it up; nothing of it acts as a key.
KeyEvent GetKey(Console& console);

// As GetKey, but a paste is returned too, as the event that carries it.
KeyEvent GetKeyOrPaste(Console& console);

}  // namespace quorvel
