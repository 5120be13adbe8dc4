#pragma once

#include <optional>

#include "numeric/axis_labels.h"
#include "solver/circle.h"

namespace quorvel {

// Clockwise (right) or counter-clockwise (left), seen with N or Y up.
enum class Turn { kRight, kLeft };

// The elements of the curve from point 1 (its start) through point 2 to point 3 (its end), each
// rounded once to double from extended. Every one is the value of its formula for the stored
// doubles themselves, the points, the stored centre C and the stored radius R, with
// u = P1 - C and w = P3 - C exactly:
// - delta: the angle from u to w, turning the way the points 1, 2, 3 turn, in (0, 360) degrees;
// - arcLength = R delta (in radians), longChord = |P3 - P1|;
// - tangent = R tan(delta/2), external = R (sec(delta/2) - 1), both only for delta below 180;
// - middleOrdinate = R (1 - cos(delta/2));
// - chordDirectionDegrees: the direction of P3 - P1, with N/E the azimuth from north clockwise,
//   with X/Y the angle from the X axis counter-clockwise, in [0, 360) (360 itself only for a
//   direction less than half a unit below it).
// Each is within one unit in the last place of the double of the exact value; see
// tests/solver/curve_accuracy_test.cpp.
struct CurveElements {
  double deltaDegrees = 0;
  double arcLength = 0;
  double longChord = 0;
  std::optional<double> tangent;
  std::optional<double> external;
  double middleOrdinate = 0;
  Turn turn = Turn::kRight;
  double chordDirectionDegrees = 0;
};

// The elements of the solver's circle through the points, or none when it found no circle or
// when the points lie exactly on one line.
std::optional<CurveElements> CurveElementsOf(const Triangle& points, const CircleSolution& circle,
                                             AxisLabels labels);

// The same from a centre and a radius given as stored doubles; none for a radius that is not a
// positive finite number, a centre that is not finite, points exactly on one line, or points 1
// and 3 in the same direction from the centre.
std::optional<CurveElements> CurveElementsOf(const Triangle& points, double centerA, double centerB,
                                             double radius, AxisLabels labels);

}  // namespace quorvel
