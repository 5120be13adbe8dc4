#include "batch/result_field.h"

#include <algorithm>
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

constexpr char kPairs[] =
    "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
    "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
    "8081828384858687888990919293949596979899";

void WritePair(std::uint32_t pair, char* out) {
  std::memcpy(out, kPairs + 2 * pair, 2);
}

// Exactly eight digits of v < 10^8; the four pairs are formed independently of each other.
void WriteEightDigits(std::uint32_t v, char* out) {
  const std::uint32_t high = v / 10000;
  const std::uint32_t low = v % 10000;
  WritePair(high / 100, out);
  WritePair(high % 100, out + 2);
  WritePair(low / 100, out + 4);
  WritePair(low % 100, out + 6);
}

// The digits of v without leading zeros, ending just before `end`; returns where they start.
char* WriteDigitsBefore(std::uint32_t v, char* end) {
  while (v >= 100) {
    end -= 2;
    WritePair(v % 100, end);
    v /= 100;
  }
  if (v >= 10) {
    end -= 2;
    WritePair(v, end);
  } else {
    *--end = static_cast<char>('0' + v);
  }
  return end;
}

// Writes units x 10^-places, units below 10^14, as the screen writes a number: a minus when
// negative, no 0 before the point, no trailing zeros and no point without a digit after it. The
// digits are formed in two halves whose pairs do not wait for each other, for this is most of the
// time a results file takes to write.
char* WriteDecimal(bool negative, std::uint64_t units, int places, char* out) {
  char digits[24];
  char* end = digits + sizeof digits;
  char* first;
  if (units >= 100000000) {
    WriteEightDigits(static_cast<std::uint32_t>(units % 100000000), end - 8);
    first = WriteDigitsBefore(static_cast<std::uint32_t>(units / 100000000), end - 8);
  } else {
    first = WriteDigitsBefore(static_cast<std::uint32_t>(units), end);
  }
  while (places > 0 && end[-1] == '0') {
    --end;
    --places;
  }
  const int count = static_cast<int>(end - first);
  if (negative)
    *out++ = '-';
  const int whole = count > places ? count - places : 0;  // digits before the point
  std::memcpy(out, first, static_cast<std::size_t>(whole));
  out += whole;
  if (places > 0) {
    *out++ = '.';
    for (int zeros = places - count; zeros > 0; --zeros)
      *out++ = '0';
    std::memcpy(out, first + whole, static_cast<std::size_t>(count - whole));
    out += count - whole;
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
  // Below 10^14 the units are exactly a double: their whole part goes through double (the speed
  // trick numeric/extended.h explains).
  const double exact = static_cast<double>(units);
  return WriteDecimal(x < 0, static_cast<std::uint64_t>(static_cast<std::int64_t>(exact)), places,
                      out);
}

char* WriteResultCell(double x, std::int16_t places, bool decimalComma, bool quoted, char separator,
                      char* out) {
  *out++ = separator;
  if (quoted)
    *out++ = '"';
  char* const start = out;
  out = WriteResultField(x, places, out);
  if (decimalComma)
    std::replace(start, out, '.', ',');
  if (quoted)
    *out++ = '"';
  return out;
}

}  // namespace quorvel
