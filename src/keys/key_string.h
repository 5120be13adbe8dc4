#pragma once

#include <optional>
#include <string>

#include "console/key_event.h"

namespace quorvel {

// A byte string a terminal sends for a key, and the key it stands for; nullopt: the string is
// consumed and dropped, as no key the PC has a code for.
struct KeyString {
  std::string bytes;
  std::optional<KeyEvent> key;
};

}  // namespace quorvel
