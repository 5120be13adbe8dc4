#include "solver/curve_text.h"

#include <cmath>
#include <cstdint>

#include "numeric/extended.h"
#include "numeric/number_text.h"
#include "solver/result_text.h"
#include "solver/round_to.h"

namespace quorvel {

namespace {

constexpr std::uint64_t kTenthsPerMinute = 600;
constexpr std::uint64_t kTenthsPerDegree = 36000;
constexpr std::uint64_t kTenthsPerTurn = 360 * kTenthsPerDegree;

// |degrees| in tenths of a second, rounded to the nearest, halves up. The product with 36000 is
// exact in extended for every double (36000 has 11 significant bits), and its fraction, taken
// off the whole part, is exact too, so no rounding but this one touches the angle. Angles are
// below a full turn or near it, far inside the 64 bits.
std::uint64_t TenthsOfASecond(double degrees) {
  const Extended tenths = Extended(std::fabs(degrees)) * Extended(36000);
  const std::uint64_t whole = tenths.ToUint64();
  const Extended fraction = tenths - Extended(whole);
  return fraction >= Extended(0.5) ? whole + 1 : whole;
}

// The angle texts are for angles of 0 or more, of a few turns at most; anything else (a NaN, an
// infinity, a negative angle) shows as a plain number rather than be converted to a whole number
// that it is not.
bool IsAngleInRange(double degrees) {
  return degrees >= 0 && degrees < 1e9;
}

void AppendTwoDigits(std::string& text, std::uint64_t value) {
  text += static_cast<char>('0' + value / 10);
  text += static_cast<char>('0' + value % 10);
}

std::string DmsOfTenths(std::uint64_t tenths, std::string_view degreeSign) {
  const std::uint64_t degrees = tenths / kTenthsPerDegree;
  const std::uint64_t minutes = tenths % kTenthsPerDegree / kTenthsPerMinute;
  const std::uint64_t secondTenths = tenths % kTenthsPerMinute;
  std::string text = std::to_string(degrees);
  text += degreeSign;
  AppendTwoDigits(text, minutes);
  text += '\'';
  AppendTwoDigits(text, secondTenths / 10);
  text += '.';
  text += static_cast<char>('0' + secondTenths % 10);
  text += '"';
  return text;
}

}  // namespace

std::string ElementNumberText(double value, std::int16_t places, NumberForm form) {
  const std::string text = FormatRounded(value, places);
  if (form == NumberForm::kScreen) {
    return text;
  }
  std::string field;
  for (std::size_t i = text.front() == ' ' ? 1 : 0; i < text.size(); ++i) {
    field += text[i] == 'D' ? 'E' : text[i];
  }
  return field;
}

std::string DirectionNumberText(double degrees, std::int16_t places, NumberForm form) {
  return ElementNumberText(RoundTo(degrees, places) >= 360 ? 0.0 : degrees, places, form);
}

std::string DegreesMinutesSecondsText(double degrees, std::string_view degreeSign) {
  if (!IsAngleInRange(degrees)) {
    return FormatNumber(degrees);
  }
  return DmsOfTenths(TenthsOfASecond(degrees), degreeSign);
}

std::string DirectionDmsText(double degrees, std::string_view degreeSign) {
  if (!IsAngleInRange(degrees)) {
    return FormatNumber(degrees);
  }
  return DmsOfTenths(TenthsOfASecond(degrees) % kTenthsPerTurn, degreeSign);
}

std::string BearingText(double azimuthDegrees, std::string_view degreeSign) {
  constexpr std::uint64_t kQuarter = 90 * kTenthsPerDegree;
  if (!IsAngleInRange(azimuthDegrees)) {
    return FormatNumber(azimuthDegrees);
  }
  const std::uint64_t azimuth = TenthsOfASecond(azimuthDegrees) % kTenthsPerTurn;
  if (azimuth % kQuarter == 0) {
    static constexpr const char* kCardinal[] = {"N", "E", "S", "W"};
    return kCardinal[azimuth / kQuarter];
  }
  const char* meridian = azimuth < kQuarter || azimuth > 3 * kQuarter ? "N " : "S ";
  const char* side = azimuth < 2 * kQuarter ? " E" : " W";
  std::uint64_t angle = azimuth;
  if (azimuth > 3 * kQuarter) {
    angle = 4 * kQuarter - azimuth;
  } else if (azimuth > 2 * kQuarter) {
    angle = azimuth - 2 * kQuarter;
  } else if (azimuth > kQuarter) {
    angle = 2 * kQuarter - azimuth;
  }
  return meridian + DmsOfTenths(angle, degreeSign) + side;
}

std::string_view TurnText(Turn turn) {
  return turn == Turn::kRight ? "right" : "left";
}

}  // namespace quorvel
