#include "base/system_clock.h"

#include <time.h>

#include "base/fault.h"

namespace quorvel {

// The wall clock, not a monotonic one: the report prints the date and time of day.
ClockReading SystemClock::Now() {
  timespec now{};
  if (clock_gettime(CLOCK_REALTIME, &now) != 0) {
    throw Fault("the system clock cannot be read");
  }
  tm local{};
  if (localtime_r(&now.tv_sec, &local) == nullptr) {
    throw Fault("the system clock gives no local time");
  }
  ClockReading reading;
  reading.year = local.tm_year + 1900;
  reading.month = local.tm_mon + 1;
  reading.day = local.tm_mday;
  reading.hour = local.tm_hour;
  reading.minute = local.tm_min;
  // A leap second is folded into the one before it, as the clock's seconds stop at 59.
  reading.second = local.tm_sec < 60 ? local.tm_sec : 59;
  reading.hundredths = static_cast<int>(now.tv_nsec / 10'000'000);
  return reading;
}

}  // namespace quorvel
