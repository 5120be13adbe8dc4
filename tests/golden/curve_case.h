#pragma once

#include <string>

#include "golden/golden_case.h"

namespace quorvel::golden {

// One line of the curve's golden file: the entries, then "none" when the solver's circle gives no
// curve, else the exact doubles of its elements with N/E labels (delta, L, LC, T, E, M and the
// chord's direction; "-" for a T or E that does not exist), the turn with N/E and with X/Y, the
// angle texts (delta in degrees, minutes and seconds, the chord's bearing and its direction in
// that form), then the element numbers at every places from 0 to 9, in a CSV field's form and in
// that order, separated by "|". Fields are separated by tabs. With X/Y only the turn differs: the
// chord's direction from the X axis is the same formula of the same numbers as the azimuth.
std::string CurveLine(const Entries& entries);

}  // namespace quorvel::golden
