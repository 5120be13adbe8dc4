#include "numeric/date_time_text.h"

namespace quorvel {

namespace {

constexpr int kSecondsPerDay = 24 * 60 * 60;

// Appends the last `width` digits of a non-negative value, keeping leading zeros, so that every
// field has its fixed width whatever the clock says.
void AppendDigits(std::string& text, int value, int width) {
  const std::size_t start = text.size();
  text.append(static_cast<std::size_t>(width), '0');
  for (int i = width - 1; i >= 0 && value > 0; --i) {
    text[start + static_cast<std::size_t>(i)] = static_cast<char>('0' + value % 10);
    value /= 10;
  }
}

}  // namespace

// mm-dd-yyyy with every leading zero, always 10 characters.
std::string DateText(const ClockReading& reading) {
  std::string text;
  text.reserve(10);
  AppendDigits(text, reading.month, 2);
  text += '-';
  AppendDigits(text, reading.day, 2);
  text += '-';
  AppendDigits(text, reading.year, 4);
  return text;
}

// Rounded to the nearest second with the carries into minutes and hours. In the last half
// second of the day the rounding stops at 23:59:59 rather than showing 00:00:00 or 24:00:00:
// the date printed beside it is still that day's, so the time stays within that day too.
std::string TimeText(const ClockReading& reading) {
  int seconds = (reading.hour * 60 + reading.minute) * 60 + reading.second;
  if (reading.hundredths >= 50) {
    ++seconds;
  }
  if (seconds >= kSecondsPerDay) {
    seconds = kSecondsPerDay - 1;
  }
  if (seconds < 0) {
    seconds = 0;
  }
  std::string text;
  text.reserve(8);
  AppendDigits(text, seconds / 3600, 2);
  text += ':';
  AppendDigits(text, seconds / 60 % 60, 2);
  text += ':';
  AppendDigits(text, seconds % 60, 2);
  return text;
}

}  // namespace quorvel
