#pragma once

#include "base/clock.h"

namespace quorvel {

// The local time of the system clock.
class SystemClock : public Clock {
 public:
  ClockReading Now() override;
};

}  // namespace quorvel
