#pragma once

#include <cstdint>
#include <vector>

#include "sketch/sketch_input.h"
#include "solver/curve.h"

namespace quorvel {

// The curve's elements as the panel beside the screen shows them, in the order the sketch lays
// them out, each two sharing a row where there is room: Δ in degrees, minutes and seconds and in
// decimal degrees; L and LC; T and E while Δ is below 180°; M and the turn; the chord's bearing
// and azimuth with the N/E labels, its direction from the X axis in both forms with X/Y. Lengths
// and decimal degrees are rounded to the results' places, in the screen's number form. Without
// Unicode, Δ is "delta" and the degree sign "d" in an angle and " deg" after a decimal one.
std::vector<SketchElement> CurveElementTexts(const CurveElements& elements, std::int16_t places,
                                             AxisLabels labels, bool unicode);

}  // namespace quorvel
