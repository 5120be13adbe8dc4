#include "batch/result_field.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>

#include "solver/result_text.h"
#include "solver/round_to.h"

namespace quorvel {

namespace {

// Results below this many units of their last place take the short way.
constexpr double kShortWayLimit = 1e14;

// 10^0 to 10^9, exact doubles: the scales of 0 to 9 places.
constexpr std::array<double, 10> kScales = {1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9};

// The screen's own text, changed into a CSV field.
std::string ScreenTextAsField(double x, std::int16_t places) {
  std::string text = FormatRounded(x, places);
  if (!text.empty() && text.front() == ' ')
    text.erase(0, 1);
  for (char& c : text) {
    if (c == 'D')
      c = 'E';
  }
  return text;
}

// The decimal units x 10^-places as the screen writes a number: a minus when negative, no 0
// before the point, no trailing zeros and no point without a digit after it.
std::string DecimalText(bool negative, std::uint64_t units, std::int16_t places) {
  char digits[24];
  const char* end = std::to_chars(digits, digits + sizeof digits, units).ptr;
  auto count = static_cast<int>(end - digits);
  std::string text;
  if (negative)
    text += '-';
  if (count > places)
    text.append(digits, static_cast<std::size_t>(count - places));
  int last = count;
  while (last > 0 && last > count - places && digits[last - 1] == '0')
    --last;  // trailing zeros of the fraction
  if (last > count - places) {
    text += '.';
    if (count < places)
      text.append(static_cast<std::size_t>(places - count), '0');
    const int first = count > places ? count - places : 0;
    text.append(digits + first, static_cast<std::size_t>(last - first));
  }
  return text;
}

}  // namespace

// The rounded value r is the double nearest to an integer number of units of 10^-places. When
// there are fewer than 10^14 of them, r is within a hundredth of a unit of that integer, so the
// integer is found by scaling r back, and its decimal text is exactly what the screen shows: its
// 16 significant digits reach two or more places below the last unit and deviate from the integer
// by far less than half a unit, so they round back to it. Larger results are left to the screen's
// own text.
std::string ResultField(double x, std::int16_t places) {
  const double rounded = RoundTo(x, places);
  if (rounded == 0)
    return "0";
  const double scaled = std::fabs(rounded) * kScales[static_cast<std::size_t>(places)];
  if (!(scaled < kShortWayLimit))
    return ScreenTextAsField(x, places);
  // Adding the half is exact below 2^52, and the cast takes the whole part.
  const auto units = static_cast<std::uint64_t>(scaled + 0.5);
  return DecimalText(rounded < 0, units, places);
}

}  // namespace quorvel
