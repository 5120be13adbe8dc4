#pragma once

#include <chrono>
#include <utility>

namespace quorvel {

// How long the printer may still keep the program waiting. The time the program spends acting
// on the user's signals is not the printer's: a report suspended by Ctrl+Z for a minute is not
// timed out by its resume, since nothing waited for the printer meanwhile. Nor is the time the
// process stood stopped from outside, which the waits tell (StoppedTime) and move it on by.
class PrinterDeadline {
 public:
  using Clock = std::chrono::steady_clock;

  explicit PrinterDeadline(Clock::time_point end) : end_(end) {}
  Clock::time_point end() const { return end_; }
  // Moves the deadline on by time that was not the printer's.
  void MoveOn(Clock::duration time) { end_ += time; }

  // Runs the program's look at the user's signals, which may stop the process for as long as
  // the user keeps it suspended; the deadline moves on by the time the look took, however it
  // ends.
  template <typename Look>
  void OffTheClock(Look&& look) {
    const MovesOn movesOn{*this, Clock::now()};
    std::forward<Look>(look)();
  }

 private:
  struct MovesOn {
    PrinterDeadline& deadline;
    Clock::time_point lookStarted;
    ~MovesOn() { deadline.MoveOn(Clock::now() - lookStarted); }
  };

  Clock::time_point end_;
};

}  // namespace quorvel
