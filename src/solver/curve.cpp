/*
 * Turns a solved circle, or a given centre and radius, into curve elements by running the kernel
 * template on Extended.
 */
#include "solver/curve.h"

#include "numeric/extended.h"
#include "solver/curve_kernel.h"

namespace quorvel {

std::optional<CurveElements> CurveElementsOf(const Triangle& points, const CircleSolution& circle,
                                             AxisLabels labels) {
  // The other two outcomes leave centre and radius at their default 0.
  if (circle.outcome != CircleOutcome::kCircle) {
    return std::nullopt;
  }
  return CurveElementsOf(points, circle.centerA, circle.centerB, circle.radius, labels);
}

std::optional<CurveElements> CurveElementsOf(const Triangle& points, double centerA, double centerB,
                                             double radius, AxisLabels labels) {
  // The kernel itself checks radius, centre and collinearity, so nothing is tested here.
  return curve_kernel::CurveElementsIn<Extended>(points, centerA, centerB, radius, labels);
}

}  // namespace quorvel
