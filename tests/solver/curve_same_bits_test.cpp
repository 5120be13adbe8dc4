// The curve's formulas on the x87 type and on the software one, side by side: the same stored
// doubles for every element of every triangle of the sweep, as the formulas use nothing but
// operations the two types round alike. Where both types exist, that is, on x86-64.
#include "solver/curve_kernel.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <optional>

#include "solver/curve_sweep.h"

#if defined(__x86_64__)
#include "numeric/extended_native.h"
#include "numeric/extended_soft.h"

namespace quorvel {
namespace {

std::uint64_t BitsOf(std::optional<double> x) {
  return x ? std::bit_cast<std::uint64_t>(*x) : 1;  // 1 is a subnormal no element can be
}

TEST(CurveKernel, GivesTheSameDoublesOnBothTypes) {
  for (const curve_sweep::SweepCase& c : curve_sweep::Cases(20000, 3)) {
    const CircleSolution circle = SolveCircle(c.points);
    for (const AxisLabels labels : {AxisLabels::kNorthEast, AxisLabels::kXY}) {
      const auto native = curve_kernel::CurveElementsIn<NativeExtended>(
          c.points, circle.centerA, circle.centerB, circle.radius, labels);
      const auto soft = curve_kernel::CurveElementsIn<SoftExtended>(
          c.points, circle.centerA, circle.centerB, circle.radius, labels);
      ASSERT_EQ(native.has_value(), soft.has_value());
      if (!native) {
        continue;
      }
      for (const auto& [x, y] :
           {std::pair{native->deltaDegrees, soft->deltaDegrees},
            std::pair{native->arcLength, soft->arcLength},
            std::pair{native->longChord, soft->longChord},
            std::pair{native->middleOrdinate, soft->middleOrdinate},
            std::pair{native->chordDirectionDegrees, soft->chordDirectionDegrees}}) {
        ASSERT_EQ(std::bit_cast<std::uint64_t>(x), std::bit_cast<std::uint64_t>(y));
      }
      ASSERT_EQ(BitsOf(native->tangent), BitsOf(soft->tangent));
      ASSERT_EQ(BitsOf(native->external), BitsOf(soft->external));
      ASSERT_EQ(native->turn, soft->turn);
    }
  }
}

}  // namespace
}  // namespace quorvel
#endif
