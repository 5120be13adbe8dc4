// Checks the number texts against the C library's correctly rounded conversions: FormatNumber of
// any finite double is 2 to 23 characters and reads back as its 16-digit rounding, FormatRounded
// never shows a digit below its places, and ParseNumber of any text the field editor can hold is
// the nearest double (positive zero for a zero value); of any text at all it is never NaN.
//
// Input: one byte choosing the property, then its data: the eight bytes of a double (and a byte
// for the places), or the bytes of a text.

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "fuzz_support.h"
#include "numeric/number_text.h"
#include "solver/result_text.h"
#include "solver/round_to.h"

namespace quorvel::fuzz {
namespace {

constexpr int kMaxEntry = 18;

std::string Shown(double x) {
  char text[64];
  std::snprintf(text, sizeof text, "%.17g (%a)", x, x);
  return text;
}

// A decimal text "d.ddd...e<exponent>" read by the C library, correctly rounded.
double Read(const std::string& digits, int exponent) {
  std::string text = digits.substr(0, 1) + "." + digits.substr(1) + "e" + std::to_string(exponent);
  return std::strtod(text.c_str(), nullptr);
}

// The 16-digit roundings of |x| that FormatNumber may show: one, or both neighbours when the
// exact value lies halfway between them (the direction there is the implementer's choice).
struct Roundings {
  double nearest;
  double other;  // the same as nearest unless the value is halfway
};

Roundings SixteenDigitRoundings(double magnitude) {
  // Every digit of the exact binary value: a double has at most 767 significant digits.
  static char exact[900];
  std::snprintf(exact, sizeof exact, "%.799e", magnitude);
  std::string digits(1, exact[0]);
  const char* p = exact + 2;
  while (*p != 'e')
    digits.push_back(*p++);
  const int exponent = std::atoi(p + 1);
  const std::string head = digits.substr(0, 16);
  const std::string rest = digits.substr(16);
  const double down = Read(head, exponent);
  // The head plus one unit in its last digit, carrying.
  std::string up = head;
  int i = 15;
  while (i >= 0 && up[static_cast<std::size_t>(i)] == '9')
    up[static_cast<std::size_t>(i--)] = '0';
  const double upValue = i < 0 ? Read("1" + up, exponent + 1)
                               : (++up[static_cast<std::size_t>(i)], Read(up, exponent));
  const bool halfway = rest[0] == '5' && rest.find_first_not_of('0', 1) == std::string::npos;
  if (halfway)
    return {down, upValue};
  const double nearest = rest[0] >= '5' ? upValue : down;
  return {nearest, nearest};
}

void CheckFormatNumber(double x) {
  if (!std::isfinite(x))
    return;
  const std::string text = FormatNumber(x);
  Require(text.size() >= 2 && text.size() <= 23, "FormatNumber gives 2 to 23 characters",
          [&] { return Shown(x) + " -> \"" + text + "\""; });
  Require(text[0] == (x < 0 ? '-' : ' '), "FormatNumber starts with the sign column",
          [&] { return Shown(x) + " -> \"" + text + "\""; });
  const double back = ParseNumber(text);
  if (x == 0) {
    Require(back == 0 && !std::signbit(back), "zero reads back as zero",
            [&] { return "\"" + text + "\""; });
    return;
  }
  const Roundings rounding = SixteenDigitRoundings(std::fabs(x));
  const double magnitude = std::fabs(back);
  Require(std::signbit(back) == std::signbit(x) &&
              (magnitude == rounding.nearest || magnitude == rounding.other),
          "FormatNumber reads back as the 16-digit rounding", [&] {
            return Shown(x) + " -> \"" + text + "\" -> " + Shown(back) + ", expected " +
                   Shown(rounding.nearest);
          });
}

// The power of ten of the last digit a number text shows.
int LowestShownPower(const std::string& text) {
  std::string_view body(text);
  body.remove_prefix(1);  // the sign column
  const std::size_t letter = body.find('D');
  std::string_view mantissa = body.substr(0, letter);
  int power = 0;
  if (letter != std::string_view::npos)
    power = std::atoi(std::string(body.substr(letter + 1)).c_str());
  const std::size_t point = mantissa.find('.');
  if (point != std::string_view::npos)
    power -= static_cast<int>(mantissa.size() - point - 1);
  return power;
}

void CheckFormatRounded(double x, std::int16_t places) {
  if (!std::isfinite(x))
    return;
  const std::string text = FormatRounded(x, places);
  const auto shown = [&] {
    return Shown(x) + " to " + std::to_string(places) + " places -> \"" + text + "\"";
  };
  Require(text.size() >= 2 && text.size() <= 23, "FormatRounded gives 2 to 23 characters", shown);
  Require(LowestShownPower(text) >= -places, "FormatRounded shows no digit below its places",
          shown);
  // Dropping the digits below the places moves the value by at most half a unit of the last
  // place kept, showing 16 digits by at most half a unit of the 16th, and reading the text back
  // by at most half a unit of the double.
  const double rounded = RoundTo(x, places);
  const double back = ParseNumber(text);
  const double unit16 =
      rounded == 0 ? 0 : std::pow(10.0, std::floor(std::log10(std::fabs(rounded))) - 15);
  const double ulp = std::fabs(std::nextafter(back, 0.0) - back);
  const double allowed =
      std::max(0.5 * std::pow(10.0, -places), 0.5 * unit16) * (1 + 1e-9) + 2 * ulp;
  Require(std::fabs(back - rounded) <= allowed, "FormatRounded shows the value RoundTo gives", [&] {
    return shown() + " reads back as " + Shown(back) + ", RoundTo gives " + Shown(rounded);
  });
}

// A text the field editor can hold: digits, a minus only in front, at most one point.
std::string EditorText(ByteReader& input) {
  static constexpr std::string_view kAccepted = "0123456789-.";
  std::string text;
  while (!input.AtEnd() && static_cast<int>(text.size()) < kMaxEntry) {
    const char c = kAccepted[input.Byte() % kAccepted.size()];
    if ((c == '-' && !text.empty()) || (c == '.' && text.find('.') != std::string::npos))
      continue;
    text.push_back(c);
  }
  return text;
}

void CheckEntryText(const std::string& text) {
  const double value = ParseNumber(text);
  const double nearest = std::strtod(text.c_str(), nullptr);
  Require(std::isfinite(value) && value == nearest && !(value == 0 && std::signbit(value)),
          "an entry text reads as its nearest double, zero as positive zero",
          [&] { return "\"" + text + "\" -> " + Shown(value) + ", expected " + Shown(nearest); });
}

}  // namespace
}  // namespace quorvel::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace quorvel;
  using namespace quorvel::fuzz;
  ByteReader input(data, size);
  const std::uint8_t mode = input.Byte();
  auto readDouble = [&] {
    const std::uint64_t word = input.Word();
    double x;
    std::memcpy(&x, &word, sizeof x);
    return x;
  };
  switch (mode % 4) {
    case 0:
      CheckFormatNumber(readDouble());
      break;
    case 1: {
      const double x = readDouble();
      CheckFormatRounded(x, static_cast<std::int16_t>(input.Byte() % 10));
      break;
    }
    case 2:
      CheckEntryText(EditorText(input));
      break;
    default: {
      const std::string text = input.Bytes(size);
      Require(!std::isnan(ParseNumber(text)), "no text reads as NaN",
              [&] { return "\"" + Printable(text) + "\""; });
      break;
    }
  }
  return 0;
}
