// The exact orientation of three points against MPFR, on triangles so flat that the plain
// extended cross product is mostly rounding error, with coordinates of very different sizes.
#include "numeric/orientation_sign.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "numeric/extended.h"
#include "numeric/mpfr_value.h"

namespace quorvel {
namespace {

using mpfr_value::Value;

int ExactSign(const double (&c)[6]) {
  const Value a1(c[0]), b1(c[1]), a2(c[2]), b2(c[3]), a3(c[4]), b3(c[5]);
  return ((a2 - a1) * (b3 - b1) - (b2 - b1) * (a3 - a1)).Sign();
}

TEST(OrientationSign, IsTheExactSignOfNearlyFlatTriangles) {
  std::mt19937_64 random(31);
  std::uniform_int_distribution<int> nudge(-2, 2);
  int decided[3] = {0, 0, 0};
  for (int i = 0; i < 20000; ++i) {
    // Three points on a line through a point far out, the middle one anywhere along it, each
    // coordinate then moved by a unit or two of its own.
    const double scale = std::ldexp(1.0, static_cast<int>(random() % 80) - 40);
    const double a1 = scale * (static_cast<double>(random() >> 11) * 0x1p-53 + 1);
    const double b1 = scale * (static_cast<double>(random() >> 11) * 0x1p-53 - 0.5);
    const double da = std::ldexp(static_cast<double>(random() >> 11) * 0x1p-53,
                                 static_cast<int>(random() % 60) - 30);
    const double db = da * (static_cast<double>(random() >> 11) * 0x1p-52 - 1);
    const double t = static_cast<double>(random() >> 11) * 0x1p-53;
    double c[6] = {a1, b1, a1 + t * da, b1 + t * db, a1 + da, b1 + db};
    for (double& v : c) {
      for (int k = nudge(random); k != 0; k += k > 0 ? -1 : 1) {
        v = std::nextafter(v, k > 0 ? INFINITY : -INFINITY);
      }
    }
    const int exact = ExactSign(c);
    ASSERT_EQ(OrientationSignIn<Extended>(c[0], c[1], c[2], c[3], c[4], c[5]), exact)
        << std::hexfloat << c[0] << " " << c[1] << " " << c[2] << " " << c[3] << " " << c[4] << " "
        << c[5];
    ++decided[exact + 1];
  }
  // Both turns and exactly flat triangles occur, so each answer is tested.
  EXPECT_GT(decided[0], 0);
  EXPECT_GT(decided[1], 0);
  EXPECT_GT(decided[2], 0);
}

TEST(OrientationSign, SeesTheSideThatRoundingHidesFromThePlainProduct) {
  // Points 1 and 3 far out on the line b = a, point 2 near the origin a unit of its own off it:
  // both differences from point 1 round to the same extended value.
  const double a = 0x1p40 + 1;
  const double t = 0x1.999999999999ap-34;
  EXPECT_EQ(OrientationSignIn<Extended>(a, a, t, std::nextafter(t, 1.0), -a, -a), 1);
  EXPECT_EQ(OrientationSignIn<Extended>(a, a, t, std::nextafter(t, 0.0), -a, -a), -1);
  EXPECT_EQ(OrientationSignIn<Extended>(a, a, t, t, -a, -a), 0);
}

}  // namespace
}  // namespace quorvel
