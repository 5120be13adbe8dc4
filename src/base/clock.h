/*
 * Interface through which the program reads local time, whatever its source.
 */
#pragma once

#include "base/clock_reading.h"

namespace quorvel {

class Clock {
 public:
  virtual ~Clock() = default;
  virtual ClockReading Now() = 0;
};

}  // namespace quorvel
