#include "support/fixed_clock.h"

#include <stdexcept>

namespace quorvel {

// Keeps the readings in the order they are to be returned.
FixedClock::FixedClock(std::initializer_list<ClockReading> readings) {
  Set(readings);
}

// The next reading of the sequence, or the last one once the sequence is used up.
ClockReading FixedClock::Now() {
  ++reads_;
  const ClockReading reading = readings_[next_];
  if (next_ + 1 < readings_.size())
    ++next_;
  return reading;
}

// Replaces the sequence by one reading.
void FixedClock::Set(ClockReading reading) {
  Set(std::initializer_list<ClockReading>{reading});
}

// Replaces the sequence; the next reading is its first.
void FixedClock::Set(std::initializer_list<ClockReading> readings) {
  if (readings.size() == 0)
    throw std::invalid_argument("FixedClock needs at least one reading");
  readings_ = readings;
  next_ = 0;
}

}  // namespace quorvel
