/*
 * Checks the date and time texts of clock readings, whose last field counts hundredths of a
 * second.
 */
#include "numeric/date_time_text.h"

#include <gtest/gtest.h>

namespace quorvel {
namespace {

TEST(DateTimeText, WritesFixedWidthFieldsAndRoundsToTheNearestSecond) {
  struct Case {
    ClockReading reading;
    const char* date;
    const char* time;
  };
  // From 50 hundredths on, the second goes up and the carry runs through minutes and hours:
  // 9:59:59.75 becomes 10:00:00, while 49 hundredths are dropped.
  const Case cases[] = {
      {{1994, 3, 7, 9, 5, 3, 49}, "03-07-1994", "09:05:03"},
      {{1994, 3, 7, 9, 5, 3, 50}, "03-07-1994", "09:05:04"},
      {{2001, 12, 31, 9, 59, 59, 75}, "12-31-2001", "10:00:00"},
      {{1980, 1, 1, 0, 0, 0, 0}, "01-01-1980", "00:00:00"},
      {{2099, 10, 10, 23, 59, 58, 99}, "10-10-2099", "23:59:59"},
      // The date does not move on, so the time stays within its day.
      {{2024, 2, 29, 23, 59, 59, 50}, "02-29-2024", "23:59:59"},
      {{2024, 2, 29, 23, 59, 59, 99}, "02-29-2024", "23:59:59"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.time);
    EXPECT_EQ(DateText(c.reading), c.date);
    EXPECT_EQ(TimeText(c.reading), c.time);
  }
}

}  // namespace
}  // namespace quorvel
