#pragma once

#include <algorithm>
#include <chrono>

namespace quorvel {

// The time left until a deadline in whole milliseconds, the unit poll and its kin wait in. Rounded
// up, so that a wait never ends just short of the deadline and spins; zero once it has passed.
inline std::chrono::milliseconds MillisecondsLeft(
    std::chrono::steady_clock::time_point deadline,
    std::chrono::steady_clock::time_point now = std::chrono::steady_clock::now()) {
  return std::max(std::chrono::ceil<std::chrono::milliseconds>(deadline - now),
                  std::chrono::milliseconds(0));
}

}  // namespace quorvel
