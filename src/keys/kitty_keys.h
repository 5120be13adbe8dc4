#pragma once

#include <optional>
#include <string_view>

#include "console/key_event.h"

// The keys of the kitty keyboard protocol's reports, ESC [ code ; modifiers u, which a terminal
// sends once the program has asked it to disambiguate escape codes.
namespace quorvel::kitty_keys {

// The key of the parameters of ESC [ code[:alternates] ; modifiers[:event] ; text u. A key's
// release is not a keystroke; its repeat is, as on the PC. nullopt for a report of no key the
// program knows, or a malformed one.
std::optional<KeyEvent> ReportedKey(std::string_view parameters);

// A key as the protocol names it: a Unicode code point or one of its private-use key numbers,
// with modifier bits as pc_keys numbers them, the lock bits among them ignored. Only the
// combinations the PC keyboard gives a meaning the program knows are delivered; Alt with a key
// (but Esc, which Alt leaves Esc) and other modified keys are nullopt.
std::optional<KeyEvent> KittyKey(int code, unsigned modifiers);

}  // namespace quorvel::kitty_keys
