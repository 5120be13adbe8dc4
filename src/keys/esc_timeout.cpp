#include "keys/esc_timeout.h"

#include <charconv>
#include <cstring>

namespace quorvel {

// A setting that is not a whole number of milliseconds, or is absurdly long, is ignored.
std::chrono::milliseconds EscTimeout(const char* escDelaySetting) {
  constexpr std::chrono::milliseconds kDefault(50);
  constexpr int kLongest = 60'000;
  if (escDelaySetting == nullptr || *escDelaySetting == '\0')
    return kDefault;
  const char* end = escDelaySetting + std::strlen(escDelaySetting);
  int ms = 0;
  const auto [stop, error] = std::from_chars(escDelaySetting, end, ms);
  if (error != std::errc() || stop != end || ms < 0 || ms > kLongest)
    return kDefault;
  return std::chrono::milliseconds(ms);
}

}  // namespace quorvel
