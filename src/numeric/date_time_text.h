#pragma once

#include <string>

#include "base/clock_reading.h"

namespace quorvel {

// mm-dd-yyyy
std::string DateText(const ClockReading& reading);

// hh:mm:ss, rounded to the nearest second.
std::string TimeText(const ClockReading& reading);

}  // namespace quorvel
