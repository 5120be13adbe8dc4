#pragma once

#include <optional>

#include "console/key_event.h"
#include "keys/escape_grammar.h"

namespace quorvel::key_table {

// The PC keystroke a complete unit of terminal input stands for: a character, a control byte,
// Alt with a character, or the key an escape sequence's parameters and final byte name (xterm's,
// rxvt's, the Linux console's and the kitty keyboard protocol's forms). nullopt where it is no
// key the PC has a code for.
std::optional<KeyEvent> UnitKey(const escape_grammar::Unit& unit);

}  // namespace quorvel::key_table
