#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "solver/curve.h"

namespace quorvel {

// The degree sign of the angle texts is the caller's: the panel draws U+00B0 in a UTF-8 locale
// and a letter in ASCII.
inline constexpr std::string_view kDegreeSignUtf8 = "\xC2\xB0";

// The screen's number form (a blank or "-" first, "D" before an exponent) or a CSV field's (no
// blank, "E"): the same digits, as the batch's result fields have the screen's.
enum class NumberForm { kScreen, kField };

// A length, or an angle in decimal degrees, rounded to the places setting as the results are
// (FormatRounded). Decimal degrees follow the places setting like every other number the panel
// and the batch show, so that a batch run at 9 places carries all the digits a later program may
// want, while the D M S text keeps its fixed tenth of a second.
std::string ElementNumberText(double value, std::int16_t places, NumberForm form);

// A direction in decimal degrees, as ElementNumberText, but a direction that rounds to 360 shows
// as 0.
std::string DirectionNumberText(double degrees, std::int16_t places, NumberForm form);

// An angle of 0 or more in degrees, minutes and seconds to a tenth, as 61°33'12.4" (minutes and
// seconds of two digits): the angle is rounded once, to the nearest tenth of a second, halves up,
// and split afterwards, so that 59.96" carries into the next minute. A central angle just below
// 360 may show as 360°00'00.0".
std::string DegreesMinutesSecondsText(double degrees, std::string_view degreeSign);

// A direction in degrees, minutes and seconds, as above but a full turn shows as 0°00'00.0".
std::string DirectionDmsText(double degrees, std::string_view degreeSign);

// The quadrant bearing of an azimuth from north, clockwise, in degrees, as a surveyor writes it:
// N or S, the angle from that meridian, then E or W (N 61°33'12.4" E, S 5°02'00.0" W). The
// quadrant is that of the azimuth rounded to the tenth of a second, so the angle never shows as
// 90°00'00.0"; a direction that rounds to a cardinal one is the letter alone: N, E, S or W.
std::string BearingText(double azimuthDegrees, std::string_view degreeSign);

// "right" or "left".
std::string_view TurnText(Turn turn);

}  // namespace quorvel
