#pragma once

#include <chrono>

namespace quorvel {

// Tells the time the process stood still, stopped from outside (SIGSTOP until SIGCONT), from the
// time it spent waiting for the printer: nothing in the process runs while it is stopped, and the
// clock goes on all the same. Whatever waits for the printer says it is awake at least every
// kLongestSilence's tenth or so; a longer silence of all of it is time the process was stopped,
// which is no more the printer's than a suspend by Ctrl+Z is. (A machine so loaded that nothing
// of the process ran for that long gives the printer that time too.)
class StoppedTime {
 public:
  using Clock = std::chrono::steady_clock;
  static constexpr std::chrono::milliseconds kLongestSilence{500};

  explicit StoppedTime(Clock::time_point now = Clock::now()) : lastAwake_(now) {}

  // The process is awake now; returns the time it stood still since it was last, if it did.
  Clock::duration Awake(Clock::time_point now) {
    const Clock::duration silence = now - lastAwake_;
    lastAwake_ = now;
    return silence > kLongestSilence ? silence : Clock::duration::zero();
  }
  // Counts afresh from now, as after a time accounted for otherwise (a look at the signals).
  void Restart(Clock::time_point now) { lastAwake_ = now; }

 private:
  Clock::time_point lastAwake_;
};

}  // namespace quorvel
