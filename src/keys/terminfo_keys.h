#pragma once

#include <functional>
#include <vector>

#include "keys/key_string.h"

namespace quorvel {

// Looks up one string capability of the terminal by its terminfo name; nullptr when the terminal
// has none.
using CapabilityLookup = std::function<const char*(const char* name)>;

// The strings the terminal says its keys send, for the keys the program knows: F1 to F12, the
// cursor and editing keys, Backspace and the application keypad. The decoder's own grammar covers
// the common forms; these catch a terminal whose keys send something else.
std::vector<KeyString> KeysFromCapabilities(const CapabilityLookup& lookup);

}  // namespace quorvel
