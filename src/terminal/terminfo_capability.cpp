#include "terminal/terminfo_capability.h"

#include <curses.h>

#include "keys/terminfo_keys.h"

namespace quorvel {

const char* TerminfoString(const char* name) {
  // tigetstr answers (char*)-1 for a name that is not a string capability.
  const char* value = tigetstr(name);
  if (value == reinterpret_cast<const char*>(-1))
    return nullptr;
  return value;
}

std::vector<KeyString> TerminfoKeys() {
  return KeysFromCapabilities(TerminfoString);
}

}  // namespace quorvel
