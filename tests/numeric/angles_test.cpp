// The angle of a point against MPFR: every argument the curve's elements can hand it, and the
// places where such a function goes wrong (the octant and quadrant seams, the seams of the
// reduction, tiny and huge ratios), within one unit in the last place of the extended format.
#include "numeric/angle_kernels.h"
#include "numeric/extended.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "numeric/mpfr_value.h"

namespace quorvel {
namespace {

using angle_kernel::AngleOf;
using PolarAngle = angle_kernel::PolarAngleIn<Extended>;
using mpfr_value::ExtendedUlps;
using mpfr_value::FromExtended;
using mpfr_value::Value;

// One unit: the function ends in one rounding of half a unit, of a value that the pairs before
// it leave right to a small fraction of a unit (the arc tangent's remainder is below 0.001 units
// in this sample).
constexpr double kMostUnits = 1.0;

// The extended value `units` representable values above a positive normal x (below, when
// negative), across a power of two where need be.
Extended Step(Extended x, int units) {
  ExtendedBits bits = x.Bits();
  for (; units > 0; --units) {
    if (++bits.significand == 0) {
      bits.significand = std::uint64_t{1} << 63;
      ++bits.signExponent;
    }
  }
  for (; units < 0; ++units) {
    if (bits.significand-- == std::uint64_t{1} << 63) {
      bits.significand = ~std::uint64_t{0};
      --bits.signExponent;
    }
  }
  return Extended::FromBits(bits);
}

// A random extended value of 64 random bits between 2^low and 2^high, either sign.
Extended RandomMagnitude(std::mt19937_64& random, int low, int high, bool allowNegative) {
  const int exponent = low + static_cast<int>(random() % static_cast<std::uint64_t>(high - low));
  const std::uint64_t significand = random() | (std::uint64_t{1} << 63);
  const bool negative = allowNegative && random() % 2 == 1;
  ExtendedBits bits{significand,
                    static_cast<std::uint16_t>((negative ? 0x8000 : 0) | (exponent + 16383))};
  return Extended::FromBits(bits);
}

struct Worst {
  double units = 0;
  Extended at = 0;
  Extended other = 0;
};

void Track(Worst& worst, double units, Extended at, Extended other = 0) {
  if (units > worst.units) {
    worst = {units, at, other};
  }
}

// Checks AngleOf(y, x) in both units against atan2 at high precision.
void CheckAngle(Extended y, Extended x, Worst& radians, Worst& degrees) {
  const PolarAngle angle = AngleOf(y, x);
  const Value exact = mpfr_value::FullTurnAngle(FromExtended(y), FromExtended(x));
  Track(radians, ExtendedUlps(angle.radians, exact), y, x);
  Track(degrees, ExtendedUlps(angle.degrees, mpfr_value::Degrees(exact)), y, x);
}

TEST(AngleOf, IsWithinOneUnitOfTheExactAngleEverywhere) {
  std::mt19937_64 random(20250611);
  Worst radians;
  Worst degrees;
  // Points at every angle, of every size the curve's formulas make (squares of lengths from
  // 1e-9 to 1e30 and beyond), and with one coordinate far smaller than the other.
  for (int i = 0; i < 8000; ++i) {
    const Extended x = RandomMagnitude(random, -80, 120, true);
    const int spread = static_cast<int>(random() % 5);
    const Extended y = spread == 0   ? RandomMagnitude(random, -200, -90, true)
                       : spread == 1 ? x * RandomMagnitude(random, -70, 0, true)
                                     : RandomMagnitude(random, -80, 120, true);
    CheckAngle(y, x, radians, degrees);
    CheckAngle(x, y, radians, degrees);
  }
  // Dense in the slope: every piece of the reduction, its seams and the octant seam at 1.
  for (int k = 0; k <= 16; ++k) {
    for (int units = -3; units <= 3; ++units) {
      const Extended t = Step(Extended(k) / Extended(16) + Extended(1) / Extended(32), units);
      for (const Extended s : {t, -t}) {
        CheckAngle(s, Extended(1), radians, degrees);
        CheckAngle(Extended(1), s, radians, degrees);
        CheckAngle(s, Extended(-1), radians, degrees);
        CheckAngle(Extended(-1), s, radians, degrees);
      }
    }
  }
  for (int i = 0; i < 8000; ++i) {
    const Extended t = Extended(static_cast<double>(random() >> 11) * 0x1p-53);
    CheckAngle(t, Extended(1), radians, degrees);
    CheckAngle(-Extended(1), -t, radians, degrees);
  }
  EXPECT_LE(radians.units, kMostUnits) << "at y = " << static_cast<double>(radians.at)
                                       << ", x = " << static_cast<double>(radians.other);
  EXPECT_LE(degrees.units, kMostUnits) << "at y = " << static_cast<double>(degrees.at)
                                       << ", x = " << static_cast<double>(degrees.other);
  RecordProperty("most_units_radians", std::to_string(radians.units));
  RecordProperty("most_units_degrees", std::to_string(degrees.units));
}

TEST(AngleOf, GivesTheAxesAndTheOriginExactly) {
  struct Case {
    double y, x, degrees;
  };
  for (const Case& c : {Case{0, 1, 0}, Case{1, 0, 90}, Case{0, -1, 180}, Case{-1, 0, 270},
                        Case{-0.0, 1, 0}, Case{0, 0, 0}, Case{3e300, 0, 90}}) {
    SCOPED_TRACE(testing::Message() << "y " << c.y << ", x " << c.x);
    const PolarAngle angle = AngleOf(Extended(c.y), Extended(c.x));
    EXPECT_EQ(static_cast<double>(angle.degrees), c.degrees);
    if (c.degrees == 0) {
      EXPECT_EQ(static_cast<double>(angle.radians), 0);
    }
  }
}

TEST(AngleOf, StaysBelowAFullTurnForAnAngleJustBelowIt) {
  // Below the positive first axis by 2^-40 of a radian: 2 pi less that, not 2 pi.
  const PolarAngle angle = AngleOf(Extended(-0x1p-40), Extended(1));
  EXPECT_LT(angle.radians, Extended(2 * M_PI));
  EXPECT_LT(angle.degrees, Extended(360));
  EXPECT_GT(angle.degrees, Extended(359.99999999));
}

}  // namespace
}  // namespace quorvel
