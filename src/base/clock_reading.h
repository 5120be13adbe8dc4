#pragma once

namespace quorvel {

// One reading of the clock, local time, to the hundredth of a second.
struct ClockReading {
  int year = 1980;  // 1980 to 2099
  int month = 1;    // 1 to 12
  int day = 1;      // 1 to 31
  int hour = 0;     // 0 to 23
  int minute = 0;
  int second = 0;
  int hundredths = 0;
};

}  // namespace quorvel
