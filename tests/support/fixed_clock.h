#pragma once

#include <cstddef>
#include <initializer_list>
#include <vector>

#include "base/clock.h"

namespace quorvel {

// A clock that reads the times it was given, one per call, and keeps repeating the last.
class FixedClock : public Clock {
 public:
  explicit FixedClock(ClockReading reading = {}) : readings_{reading} {}
  FixedClock(std::initializer_list<ClockReading> readings);

  ClockReading Now() override;

  // From now on every reading is this one.
  void Set(ClockReading reading);
  // From now on the readings are these, in order, the last one repeated.
  void Set(std::initializer_list<ClockReading> readings);
  // How often the clock was read.
  int reads() const { return reads_; }

 private:
  std::vector<ClockReading> readings_;
  std::size_t next_ = 0;
  int reads_ = 0;
};

}  // namespace quorvel
