#include "solver/result_text.h"

#include <cmath>

#include "numeric/decimal_digits.h"
#include "numeric/number_text.h"
#include "solver/round_to.h"

namespace quorvel {

// The double nearest a value of `places` decimals is often not exactly it, and its 16 digits
// then show the difference (66.93470000000001 for 66.9347, 9.299999999999999D-03 for .0093),
// which contradicts the "rounded to ... places" line beside it. Digits below 10^-places are
// therefore rounded off the 16 digits again before the text is formed; the rounding that
// RoundTo did is what decides the value, this only drops the noise the double brought back.
// Values the double holds exactly, or too large to carry their places, show all their digits.
std::string FormatRounded(double x, std::int16_t places) {
  const double rounded = RoundTo(x, places);
  if (rounded == 0 || !std::isfinite(rounded)) {
    return FormatNumber(rounded);
  }
  DecimalDigits number = SixteenDigits(rounded);
  const int lowestPower = -static_cast<int>(places);
  if (number.LastPower() < lowestPower) {
    RoundDigitsAt(number, lowestPower);
  }
  return DisplayText(number);
}

}  // namespace quorvel
