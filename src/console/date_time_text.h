#pragma once

#include <string>

#include "console/clock.h"

namespace quorvel {

// mm-dd-yyyy
std::string DateText(const ClockReading& reading);

// hh:mm:ss, rounded to the nearest second.
std::string TimeText(const ClockReading& reading);

}  // namespace quorvel
