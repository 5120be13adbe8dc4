// Every element within one unit in the last place of the double of its exact value, computed by
// MPFR from the same stored doubles: the entered points, and the centre and the radius as the
// solver stored them. This is the strongest claim the stored doubles allow (the nearest double
// is within half a unit), and it holds where the formulas are ill-conditioned in the inputs, such
// as the tangent as the arc approaches 180 degrees, because the error that counts is the
// computation's own.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "numeric/mpfr_value.h"
#include "solver/curve.h"
#include "solver/curve_sweep.h"

namespace quorvel {
namespace {

using mpfr_value::DoubleUlps;
using mpfr_value::Value;

// The exact elements of the stored doubles, by their defining formulas (solver/curve.h), none of
// the rewriting the program does for accuracy.
struct ExactElements {
  bool exist = false;
  Value delta;  // radians
  Value deltaDegrees, arcLength, longChord, tangent, external, middleOrdinate, direction;
  bool tangentExists = false;
  bool counterClockwise = false;
};

ExactElements ExactElementsOf(const Triangle& p, double centerA, double centerB, double radius) {
  ExactElements exact;
  const Value a1(p[0].a), b1(p[0].b), a2(p[1].a), b2(p[1].b), a3(p[2].a), b3(p[2].b);
  const Value orientation = (a2 - a1) * (b3 - b1) - (b2 - b1) * (a3 - a1);
  if (orientation.Sign() == 0) {
    return exact;
  }
  const Value ua = a1 - Value(centerA), ub = b1 - Value(centerB);
  const Value wa = a3 - Value(centerA), wb = b3 - Value(centerB);
  const Value cross = ua * wb - ub * wa;
  const Value y = orientation.Sign() > 0 ? cross : -cross;
  const Value x = ua * wa + ub * wb;
  if (y.Sign() == 0 && x.Sign() >= 0) {
    return exact;
  }
  exact.exist = true;
  exact.counterClockwise = orientation.Sign() > 0;
  const Value r(radius);
  exact.delta = mpfr_value::FullTurnAngle(y, x);
  exact.deltaDegrees = mpfr_value::Degrees(exact.delta);
  exact.arcLength = r * exact.delta;
  exact.longChord = mpfr_value::Apply(mpfr_sqrt, (a3 - a1) * (a3 - a1) + (b3 - b1) * (b3 - b1));
  const Value half = exact.delta / Value(2.0);
  const Value cosine = mpfr_value::Apply(mpfr_cos, half);
  exact.middleOrdinate = r * (Value(1.0) - cosine);
  exact.tangentExists = y.Sign() > 0;
  if (exact.tangentExists) {
    exact.tangent = r * mpfr_value::Apply(mpfr_tan, half);
    exact.external = r * (Value(1.0) / cosine - Value(1.0));
  }
  exact.direction = mpfr_value::Degrees(mpfr_value::FullTurnAngle(b3 - b1, a3 - a1));
  return exact;
}

// The most units found for one element, and the triangle it was found at.
struct Worst {
  const char* name;
  double units = 0;
  std::size_t at = 0;
};

struct SweepResult {
  std::size_t triangles = 0;
  std::size_t withElements = 0;
  double smallestDelta = 360, largestDelta = 0;  // degrees, exact
  double smallestRadius = INFINITY, largestRadius = 0;
  std::vector<Worst> worst{{"delta"},    {"arc length"},      {"long chord"},     {"tangent"},
                           {"external"}, {"middle ordinate"}, {"chord direction"}};
  std::vector<std::string> mismatches;  // presence, turn
};

void Measure(const std::vector<curve_sweep::SweepCase>& cases, SweepResult& result) {
  for (std::size_t i = 0; i < cases.size(); ++i) {
    const Triangle& points = cases[i].points;
    const CircleSolution circle = SolveCircle(points);
    if (circle.outcome != CircleOutcome::kCircle) {
      continue;
    }
    ++result.triangles;
    const std::optional<CurveElements> got =
        CurveElementsOf(points, circle, AxisLabels::kNorthEast);
    const ExactElements exact =
        ExactElementsOf(points, circle.centerA, circle.centerB, circle.radius);
    if (got.has_value() != exact.exist) {
      result.mismatches.push_back("case " + std::to_string(i) + ": elements " +
                                  (got ? "found" : "missing"));
      continue;
    }
    if (!got) {
      continue;
    }
    ++result.withElements;
    const double delta = exact.deltaDegrees.ToDouble();
    result.smallestDelta = std::min(result.smallestDelta, delta);
    result.largestDelta = std::max(result.largestDelta, delta);
    result.smallestRadius = std::min(result.smallestRadius, circle.radius);
    result.largestRadius = std::max(result.largestRadius, circle.radius);
    if (got->tangent.has_value() != exact.tangentExists ||
        got->external.has_value() != exact.tangentExists) {
      result.mismatches.push_back("case " + std::to_string(i) + ": tangent presence");
      continue;
    }
    if ((got->turn == Turn::kRight) != exact.counterClockwise) {
      result.mismatches.push_back("case " + std::to_string(i) + ": turn");
    }
    const auto track = [&](std::size_t element, double value, const Value& exactValue) {
      const double units = DoubleUlps(value, exactValue);
      if (units > result.worst[element].units) {
        result.worst[element].units = units;
        result.worst[element].at = i;
      }
    };
    track(0, got->deltaDegrees, exact.deltaDegrees);
    track(1, got->arcLength, exact.arcLength);
    track(2, got->longChord, exact.longChord);
    if (exact.tangentExists) {
      track(3, *got->tangent, exact.tangent);
      track(4, *got->external, exact.external);
    }
    track(5, got->middleOrdinate, exact.middleOrdinate);
    track(6, got->chordDirectionDegrees, exact.direction);
  }
}

void ExpectWithinOneUnit(const std::vector<curve_sweep::SweepCase>& cases) {
  SweepResult result;
  Measure(cases, result);
  EXPECT_TRUE(result.mismatches.empty())
      << result.mismatches.size() << " mismatches, first " << result.mismatches.front();
  std::printf(
      "%zu triangles with a circle, %zu with elements; exact delta from %.3g to %.17g "
      "degrees, radius from %.3g to %.3g\n",
      result.triangles, result.withElements, result.smallestDelta, result.largestDelta,
      result.smallestRadius, result.largestRadius);
  for (const Worst& w : result.worst) {
    std::printf("  %-16s at most %.6f units (case %zu)\n", w.name, w.units, w.at);
    EXPECT_LE(w.units, 1.0) << w.name << " at case " << w.at;
    testing::Test::RecordProperty(std::string("most_units ") + w.name, std::to_string(w.units));
  }
}

TEST(CurveAccuracy, EveryElementIsWithinOneUnitOfTheExactValue) {
  ExpectWithinOneUnit(curve_sweep::Cases(10000, 20250611));
}

// The same over a hundred times as many triangles, for a measurement rather than the suite:
// run with --gtest_also_run_disabled_tests (some minutes).
TEST(CurveAccuracy, DISABLED_EveryElementIsWithinOneUnitOfTheExactValueOverABigSweep) {
  ExpectWithinOneUnit(curve_sweep::Cases(300000, 7));
}

}  // namespace
}  // namespace quorvel
