#pragma once

#include <cstdint>
#include <string_view>

#include "console/key_event.h"
#include "console/screen.h"
#include "model/display.h"
#include "model/keyboard.h"

namespace quorvel {

// The screen the program draws on, with the devices that show it and deliver keys.
struct Console {
  Console(Display& display, Keyboard& keyboard) : display(display), keyboard(keyboard) {}

  Screen screen;
  Display& display;
  Keyboard& keyboard;
};

// Writes text centred on a row: it starts at column 40 - length div 2; no line end.
void CenterText(Screen& screen, std::string_view text, int row);

// Blanks columns 1 to 79 of the four result rows, topRow + 6, + 8, + 10 and + 12.
void ClearResultRows(Screen& screen, std::int16_t topRow);

// Discards type-ahead so that only a key pressed from now on counts, shows the screen, and waits
// for that key. A paste is no key: it is dropped, so it can never close a screen or answer one.
KeyEvent GetKey(Console& console);

// As GetKey, but a paste is returned too, as the event that carries it.
KeyEvent GetKeyOrPaste(Console& console);

}  // namespace quorvel
