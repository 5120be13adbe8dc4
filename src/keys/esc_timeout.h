#pragma once

#include <chrono>

namespace quorvel {

// How long a lone ESC waits for the rest of a sequence before it counts as Esc: the value of
// ESCDELAY in milliseconds when it is set to a whole number (as in other curses programs), else
// 50 ms, short enough to feel immediate and long enough for a sequence split over a slow link.
std::chrono::milliseconds EscTimeout(const char* escDelaySetting);

}  // namespace quorvel
