#include "batch/result_field.h"

#include <charconv>
#include <cstring>
#include <string>

#include "numeric/extended.h"
#include "solver/result_text.h"
#include "solver/round_to.h"

namespace quorvel {

namespace {

// Results below this many units of their last place take the short way.
constexpr Extended kShortWayLimit = 1e14;

// The screen's own text, changed into a CSV field.
char* WriteScreenText(double x, std::int16_t places, char* out) {
  const std::string text = FormatRounded(x, places);
  for (std::size_t i = text.front() == ' ' ? 1 : 0; i < text.size(); ++i)
    *out++ = text[i] == 'D' ? 'E' : text[i];
  return out;
}

// Writes units x 10^-places as the screen writes a number: a minus when negative, no 0 before
// the point, no trailing zeros and no point without a digit after it.
char* WriteDecimal(bool negative, std::uint64_t units, int places, char* out) {
  char digits[20];
  const int count =
      static_cast<int>(std::to_chars(digits, digits + sizeof digits, units).ptr - digits);
  const int whole = count > places ? count - places : 0;  // digits before the point
  int last = count;                                       // past the last digit written
  while (last > whole && digits[last - 1] == '0')
    --last;
  if (negative)
    *out++ = '-';
  std::memcpy(out, digits, static_cast<std::size_t>(whole));
  out += whole;
  if (last > whole) {
    *out++ = '.';
    for (int zeros = places - count; zeros > 0; --zeros)
      *out++ = '0';
    std::memcpy(out, digits + whole, static_cast<std::size_t>(last - whole));
    out += last - whole;
  }
  return out;
}

}  // namespace

// RoundTo(x, places) is the double nearest to a whole number of units of 10^-places. When there
// are fewer than 10^14 of them, its 16 significant digits reach two or more places below the last
// unit and deviate from the whole number by far less than half a unit, so the screen's rounding
// of them at the places gives back exactly that number: its decimal text is the screen's. Larger
// results are left to the screen's own text.
char* WriteResultField(double x, std::int16_t places, char* out) {
  const Extended units = RoundedUnits(x, places);
  if (units == 0) {
    *out++ = '0';  // the screen shows a negative zero as 0 too
    return out;
  }
  if (!(units < kShortWayLimit))
    return WriteScreenText(x, places, out);
  return WriteDecimal(x < 0, units.ToUint64(), places, out);
}

}  // namespace quorvel
