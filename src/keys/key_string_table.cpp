/*
 * Keeps key strings in a sorted map, so one ordered search tells whether more bytes could extend
 * the input, and exact lookups of ever shorter prefixes find its longest match.
 */
#include "keys/key_string_table.h"

#include <algorithm>
#include <utility>

namespace quorvel {

void KeyStringTable::Add(KeyString keyString) {
  if (keyString.bytes.empty())
    return;
  longest_ = std::max(longest_, keyString.bytes.size());
  keys_.try_emplace(std::move(keyString.bytes), std::move(keyString.key));
}

bool KeyStringTable::ExtendsBeyond(std::string_view bytes) const {
  // The strings that begin with `bytes` sort together, right from `bytes` itself.
  auto it = keys_.lower_bound(bytes);
  // An exact match is no extension; any longer string sorts right after it.
  if (it != keys_.end() && it->first == bytes)
    ++it;
  return it != keys_.end() && it->first.starts_with(bytes);
}

std::optional<KeyStringTable::Match> KeyStringTable::LongestMatch(std::string_view bytes) const {
  // With a longest string of 5 bytes, 64 pending bytes cost at most five lookups.
  for (std::size_t length = std::min(bytes.size(), longest_); length > 0; --length) {
    auto it = keys_.find(bytes.substr(0, length));
    // An entry whose key is nullopt still matches, which differs from finding none.
    if (it != keys_.end())
      return Match{length, it->second};
  }
  return std::nullopt;
}

}  // namespace quorvel
