#pragma once

#include <cmath>
#include <optional>

#include "numeric/angle_kernels.h"
#include "numeric/orientation_sign.h"
#include "numeric/two_part.h"
#include "solver/curve.h"

// The formulas of the curve's elements as a template over the extended type, so that the
// differential fuzz target can run them on the x87 type and the software one side by side;
// solver/curve.h gives them for Extended.
namespace quorvel::curve_kernel {

// With u = P1 - C and w = P3 - C, the central angle delta is atan2(y, x) for
//   x = u.w and y = +-(u x w), the sign that of the turn of the points 1, 2, 3,
// and every half-angle function follows from x, y and r = sqrt(x^2 + y^2) = |u||w| exactly:
//   cos^2(delta/2) = (r + x)/(2r),   sin^2(delta/2) = (r - x)/(2r),   tan(delta/2) = y/(r + x),
// cos(delta/2) having the sign of y. Of r + x and r - x, the one that does not cancel is formed
// directly and the other as y^2 over it, so that each holds its relative accuracy from delta = 0
// to delta = 360, where x is near r, and at delta = 180, where x is near -r. Then
//   T = R y/(r + x),   M = R sin^2/(1 + cos) (R (1 - cos) past 180),   E = M/cos,
// and the only digits that matter are those of y near 0 and 180 and those of x nowhere: x enters
// only beside r, so an error of a few units of 2^-64 of r does no harm.
//
// y comes from u x w = (s x c)/2 with s = u + w = P1 + P3 - 2C and c = w - u = P3 - P1. These two
// are nearly perpendicular at every delta, so their cross product does not cancel as u x w does
// near 0, 180 and 360; they are formed as exact or nearly exact pairs from the doubles, since
// u and w nearly cancel in s near 180, and the cross product itself in pairs, since C is only
// the rounded centre and s and c may still be nearly parallel there.
template <typename E>
std::optional<CurveElements> CurveElementsIn(const Triangle& points, double centerA, double centerB,
                                             double radius, AxisLabels labels) {
  if (!(radius > 0 && std::isfinite(radius) && std::isfinite(centerA) && std::isfinite(centerB))) {
    return std::nullopt;
  }
  const Point& p1 = points[0];
  const Point& p2 = points[1];
  const Point& p3 = points[2];
  const int turn = OrientationSignIn<E>(p1.a, p1.b, p2.a, p2.b, p3.a, p3.b);
  if (turn == 0) {
    return std::nullopt;
  }
  const TwoPart<E> ua = ExactDifference<E>(p1.a, centerA);
  const TwoPart<E> ub = ExactDifference<E>(p1.b, centerB);
  const TwoPart<E> wa = ExactDifference<E>(p3.a, centerA);
  const TwoPart<E> wb = ExactDifference<E>(p3.b, centerB);
  const TwoPart<E> ca = ExactDifference<E>(p3.a, p1.a);
  const TwoPart<E> cb = ExactDifference<E>(p3.b, p1.b);
  const TwoPart<E> sa = SumOfPairs(ua, wa);
  const TwoPart<E> sb = SumOfPairs(ub, wb);

  const E cross = CrossProduct(sa, sb, ca, cb) * E(0.5);
  const E y = turn > 0 ? cross : -cross;
  const E x = ua.hi * wa.hi + ub.hi * wb.hi;
  if (y == 0 && !(x < 0)) {
    return std::nullopt;  // points 1 and 3 in the same direction from the centre: no arc
  }
  const E r = Sqrt(x * x + y * y);
  E rPlusX;
  E rMinusX;
  if (x >= 0) {
    rPlusX = r + x;
    rMinusX = y * y / rPlusX;
  } else {
    rMinusX = r - x;
    rPlusX = y * y / rMinusX;
  }
  const E twoR = r + r;
  const E sineSquared = rMinusX / twoR;
  const E cosine = Sqrt(rPlusX / twoR);  // its magnitude; negative past 180
  const E R(radius);

  CurveElements elements;
  const angle_kernel::PolarAngleIn<E> delta = angle_kernel::AngleOf(y, x);
  elements.deltaDegrees = static_cast<double>(delta.degrees);
  elements.arcLength = static_cast<double>(R * delta.radians);
  elements.longChord = static_cast<double>(Sqrt(ca.hi * ca.hi + cb.hi * cb.hi));
  if (y > 0) {
    elements.tangent = static_cast<double>(R * y / rPlusX);
    const E onePlusCosine = E(1) + cosine;
    elements.external = static_cast<double>(R * sineSquared / (onePlusCosine * cosine));
    elements.middleOrdinate = static_cast<double>(R * sineSquared / onePlusCosine);
  } else {
    elements.middleOrdinate = static_cast<double>(R * (E(1) + cosine));
  }
  // N/E: a points up and b right, so a counter-clockwise turn of (a, b) is clockwise on the
  // screen, and atan2(b, a) is the azimuth from north; X/Y: the frame is the screen's own.
  const bool counterClockwise = turn > 0;
  elements.turn =
      counterClockwise == (labels == AxisLabels::kNorthEast) ? Turn::kRight : Turn::kLeft;
  elements.chordDirectionDegrees = static_cast<double>(angle_kernel::AngleOf(cb.hi, ca.hi).degrees);
  return elements;
}

}  // namespace quorvel::curve_kernel
