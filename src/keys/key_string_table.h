#pragma once

#include <cstddef>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "console/key_event.h"
#include "keys/key_string.h"

namespace quorvel {

// Key strings and the keys they mean, looked up by the bytes that have arrived.
class KeyStringTable {
 public:
  // The longest key string at the front of some bytes, and its key (nullopt: drop the string).
  struct Match {
    std::size_t length;
    std::optional<KeyEvent> key;
  };

  // Adds a key string; a string already present keeps its first meaning. Empty strings are ignored.
  void Add(KeyString keyString);
  // Whether some key string is longer than `bytes` and begins with them, so more may be coming.
  bool ExtendsBeyond(std::string_view bytes) const;
  // The longest key string that `bytes` begin with.
  std::optional<Match> LongestMatch(std::string_view bytes) const;

 private:
  std::map<std::string, std::optional<KeyEvent>, std::less<>> keys_;
  std::size_t longest_ = 0;
};

}  // namespace quorvel
