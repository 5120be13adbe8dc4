#pragma once

#include <chrono>
#include <optional>

namespace quorvel {

// What ended one wait for input.
struct Wakeup {
  bool interrupted = false;  // a signal cut the wait short: nothing is known
  bool failed = false;       // the wait itself failed
  bool signals = false;      // the signal pipe has something
  bool input = false;        // key bytes can be read
  bool inputGone = false;    // the input hung up or failed
};

// Sleeps in poll until a byte on `input`, a signal on the pipe `signals` or the deadline, never
// spinning; with no deadline, until one of the first two.
Wakeup WaitForInput(int input, int signals,
                    std::optional<std::chrono::steady_clock::time_point> deadline);

// Whether bytes can be read from `fd` now, without waiting.
bool Readable(int fd);
// Whether `fd` has anything to report now (bytes, a hang-up, an error), without waiting.
bool Ready(int fd);

}  // namespace quorvel
