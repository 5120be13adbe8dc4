#pragma once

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

// Discards type-ahead so that only a key pressed from now on counts, shows the screen, and waits
// for that key. A paste is no key: it is dropped, so it can never close a screen or answer one.
KeyEvent GetKey(Console& console);

// As GetKey, but a paste is returned too, as the event that carries it.
KeyEvent GetKeyOrPaste(Console& console);

}  // namespace quorvel
