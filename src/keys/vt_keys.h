#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include "console/key_event.h"
#include "keys/key_string.h"

// The keys of the VT220 family's key strings, as xterm, rxvt and the Linux console send them:
// ESC [ parameters final and ESC O parameters final, with xterm's modifier parameter, rxvt's own
// final bytes and the application keypad, each read as the PC keystroke it stands for.
namespace quorvel::vt_keys {

// The key of ESC [ parameters intermediates final (or the 8-bit CSI); `alt`: an ESC came before
// it, as terminals send Alt with the key. nullopt where it is no key the PC has a code for.
std::optional<KeyEvent> ControlSequenceKey(std::string_view parameters,
                                           std::string_view intermediates, unsigned char final,
                                           bool alt);

// The key of ESC O parameters final; `alt` as above.
std::optional<KeyEvent> Ss3Key(std::string_view parameters, unsigned char final, bool alt);

// A keypad key in application-keypad form (the byte after ESC O), as with Num Lock on.
std::optional<KeyEvent> KeypadKey(unsigned char final);

// Key strings that lie outside the CSI grammar: the Linux console's ESC [ [ A..E and rxvt's
// Shift forms ending in '$'.
std::vector<KeyString> BuiltInKeyStrings();

}  // namespace quorvel::vt_keys
