#pragma once

#include <vector>

#include "keys/key_string.h"

namespace quorvel {

// The value of the terminal's string capability `name` from the terminfo entry curses has set up;
// nullptr when the terminal has none (or when the name is not a string capability).
const char* TerminfoString(const char* name);

// The strings the terminal's keys send, from the terminfo entry curses has set up.
std::vector<KeyString> TerminfoKeys();

}  // namespace quorvel
