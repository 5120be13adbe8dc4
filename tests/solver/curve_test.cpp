// Curves whose elements are known in closed form, through the solver as the program uses it, with
// either label set; and the triangles that have none.
#include "solver/curve.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>

namespace quorvel {
namespace {

// How many units in the last place of the closed form's double `got` is from it.
double UnitsFrom(double got, double expected) {
  const double unit = std::nextafter(std::fabs(expected), INFINITY) - std::fabs(expected);
  return std::fabs(got - expected) / unit;
}

struct KnownCurve {
  const char* name;
  AxisLabels labels;
  Triangle points;
  double deltaDegrees, arcLength, longChord;
  std::optional<double> tangent, external;
  double middleOrdinate;
  Turn turn;
  double chordDirectionDegrees;
  // Points exactly on a circle with an exact centre leave the elements their closed forms, each
  // within one unit; a curve whose points had to be rounded is further off by what the rounding
  // moved them.
  double units = 1;
};

constexpr double kSqrt2 = 1.4142135623730951;

// The same numbers make every curve under N/E (a up, b right) and under X/Y (a right, b up),
// where they turn the other way; the chord's direction is the same number, counted from north
// clockwise or from the X axis counter-clockwise.
const KnownCurve kCurves[] = {
    // Radius 100 about (1000, 2000): from due north of the centre through (80, 60) to due east.
    {"quarter circle, N/E",
     AxisLabels::kNorthEast,
     {Point{1100, 2000}, Point{1080, 2060}, Point{1000, 2100}},
     90,
     157.07963267948966,  // 50 pi
     141.4213562373095,   // 100 sqrt 2
     100,
     41.4213562373095,   // 100 (sqrt 2 - 1)
     29.28932188134525,  // 100 (1 - sqrt 2 / 2)
     Turn::kRight,
     135},
    {"quarter circle, X/Y",
     AxisLabels::kXY,
     {Point{1100, 2000}, Point{1080, 2060}, Point{1000, 2100}},
     90,
     157.07963267948966,
     141.4213562373095,
     100,
     41.4213562373095,
     29.28932188134525,
     Turn::kLeft,
     135},
    {"quarter circle backwards, N/E",
     AxisLabels::kNorthEast,
     {Point{1000, 2100}, Point{1080, 2060}, Point{1100, 2000}},
     90,
     157.07963267948966,
     141.4213562373095,
     100,
     41.4213562373095,
     29.28932188134525,
     Turn::kLeft,
     315},
    // Radius 5 about the origin: the tangent and the external distance do not exist at 180.
    {"half circle, N/E",
     AxisLabels::kNorthEast,
     {Point{5, 0}, Point{3, 4}, Point{-5, 0}},
     180,
     15.707963267948966,  // 5 pi
     10,
     std::nullopt,
     std::nullopt,
     5,
     Turn::kRight,
     180},
    {"half circle, X/Y",
     AxisLabels::kXY,
     {Point{5, 0}, Point{3, 4}, Point{-5, 0}},
     180,
     15.707963267948966,
     10,
     std::nullopt,
     std::nullopt,
     5,
     Turn::kLeft,
     180},
    // The long way round, through (-4, 3): three quarters of the circle.
    {"270 degree arc, N/E",
     AxisLabels::kNorthEast,
     {Point{5, 0}, Point{-4, 3}, Point{0, -5}},
     270,
     23.56194490192345,   // 7.5 pi
     7.0710678118654755,  // 5 sqrt 2
     std::nullopt,
     std::nullopt,
     8.535533905932738,  // 5 (1 + sqrt 2 / 2)
     Turn::kRight,
     225},
    {"270 degree arc, X/Y",
     AxisLabels::kXY,
     {Point{5, 0}, Point{-4, 3}, Point{0, -5}},
     270,
     23.56194490192345,
     7.0710678118654755,
     std::nullopt,
     std::nullopt,
     8.535533905932738,
     Turn::kLeft,
     225},
    // Radius 300 about the origin, 60 degrees from due north; the points at 30 and 60 degrees
    // are rounded to double.
    {"60 degree curve of radius 300, N/E",
     AxisLabels::kNorthEast,
     {Point{300, 0}, Point{259.8076211353316, 150}, Point{150, 259.8076211353316}},
     60,
     314.1592653589793,  // 100 pi
     300,
     173.20508075688772,  // 100 sqrt 3
     46.410161513775456,  // 300 (2 / sqrt 3 - 1)
     40.192378864668406,  // 300 (1 - sqrt 3 / 2)
     Turn::kRight,
     120,
     4},
    // Radius 10 km about (5123000, 512000), survey coordinates: Pythagorean offsets (10000, 0),
    // (9600, 2800), (9360, 3520) keep every point and the centre exact. tan(delta/2) = 2/11.
    {"gentle curve at UTM magnitudes, N/E",
     AxisLabels::kNorthEast,
     {Point{5133000, 512000}, Point{5132600, 514800}, Point{5132360, 515520}},
     20.609692937532063,
     3597.069995849565,
     3577.7087639996635,
     1818.1818181818182,  // 20000 / 11
     163.94535227177136,
     161.30089900092534,
     Turn::kRight,
     100.30484646876603},
    {"gentle curve at UTM magnitudes backwards, N/E",
     AxisLabels::kNorthEast,
     {Point{5132360, 515520}, Point{5132600, 514800}, Point{5133000, 512000}},
     20.609692937532063,
     3597.069995849565,
     3577.7087639996635,
     1818.1818181818182,
     163.94535227177136,
     161.30089900092534,
     Turn::kLeft,
     280.304846468766},
    {"gentle curve at UTM magnitudes, X/Y",
     AxisLabels::kXY,
     {Point{5133000, 512000}, Point{5132600, 514800}, Point{5132360, 515520}},
     20.609692937532063,
     3597.069995849565,
     3577.7087639996635,
     1818.1818181818182,
     163.94535227177136,
     161.30089900092534,
     Turn::kLeft,
     100.30484646876603},
};

TEST(CurveElements, MatchTheClosedFormsOfKnownCurves) {
  for (const KnownCurve& c : kCurves) {
    SCOPED_TRACE(c.name);
    const CircleSolution circle = SolveCircle(c.points);
    const std::optional<CurveElements> elements = CurveElementsOf(c.points, circle, c.labels);
    ASSERT_TRUE(elements.has_value());
    EXPECT_LE(UnitsFrom(elements->deltaDegrees, c.deltaDegrees), c.units) << elements->deltaDegrees;
    EXPECT_LE(UnitsFrom(elements->arcLength, c.arcLength), c.units) << elements->arcLength;
    EXPECT_LE(UnitsFrom(elements->longChord, c.longChord), c.units) << elements->longChord;
    ASSERT_EQ(elements->tangent.has_value(), c.tangent.has_value());
    ASSERT_EQ(elements->external.has_value(), c.external.has_value());
    if (c.tangent) {
      EXPECT_LE(UnitsFrom(*elements->tangent, *c.tangent), c.units) << *elements->tangent;
      EXPECT_LE(UnitsFrom(*elements->external, *c.external), c.units) << *elements->external;
    }
    EXPECT_LE(UnitsFrom(elements->middleOrdinate, c.middleOrdinate), c.units)
        << elements->middleOrdinate;
    EXPECT_EQ(elements->turn, c.turn);
    EXPECT_LE(UnitsFrom(elements->chordDirectionDegrees, c.chordDirectionDegrees), c.units)
        << elements->chordDirectionDegrees;
  }
}

TEST(CurveElements, AreExactWhereTheClosedFormIsADouble) {
  // The quarter circle's tangent is the radius, and its angles are whole degrees: no rounding
  // error may show in them at all.
  const Triangle points{Point{1100, 2000}, Point{1080, 2060}, Point{1000, 2100}};
  const std::optional<CurveElements> elements =
      CurveElementsOf(points, SolveCircle(points), AxisLabels::kNorthEast);
  ASSERT_TRUE(elements.has_value());
  EXPECT_EQ(elements->deltaDegrees, 90);
  EXPECT_EQ(elements->tangent, 100);
  EXPECT_EQ(elements->chordDirectionDegrees, 135);
}

TEST(CurveElements, HaveNoTangentFromHalfACircleOn) {
  // Just short of 180 degrees the tangent is long but there; at and past 180 it is gone, while
  // the middle ordinate goes on growing towards the diameter.
  const double r = 1e4;
  struct Case {
    const char* name;
    double endAngleDegrees;
    bool tangent;
  };
  for (const Case& c :
       {Case{"179.9", 179.9, true}, Case{"180.1", 180.1, false}, Case{"359.9", 359.9, false}}) {
    SCOPED_TRACE(c.name);
    const double end = c.endAngleDegrees * M_PI / 180;
    const Triangle points{Point{r, 0}, Point{0, r}, Point{r * std::cos(end), r * std::sin(end)}};
    const std::optional<CurveElements> elements =
        CurveElementsOf(points, SolveCircle(points), AxisLabels::kXY);
    ASSERT_TRUE(elements.has_value());
    EXPECT_NEAR(elements->deltaDegrees, c.endAngleDegrees, 1e-9);
    EXPECT_EQ(elements->tangent.has_value(), c.tangent);
    EXPECT_EQ(elements->external.has_value(), c.tangent);
    EXPECT_NEAR(elements->middleOrdinate, r * (1 - std::cos(end / 2)), 1e-8);
    EXPECT_EQ(elements->turn, Turn::kLeft);
  }
}

TEST(CurveElements, AreNoneWithoutAnArc) {
  struct Case {
    const char* name;
    Triangle points;
    double centerA, centerB, radius;
  };
  const Case cases[] = {
      // On one line: exactly, though the line is slanted and its plain cross product rounds.
      {"on one line", {Point{0.1, 0.2}, Point{0.3, 0.6}, Point{0.7, 1.4}}, 1, -1, 1},
      {"on one line far out", {Point{5e6, 1}, Point{5e6 + 1, 1}, Point{5e6 + 3, 1}}, 0, 0, 1},
      {"first and last the same", {Point{1, 1}, Point{2, 3}, Point{1, 1}}, 2, 2, 1.5},
      {"no radius", {Point{1, 0}, Point{0, 1}, Point{-1, 0}}, 0, 0, 0},
      {"infinite radius", {Point{1, 0}, Point{0, 1}, Point{-1, 0}}, 0, 0, INFINITY},
      {"centre not a number", {Point{1, 0}, Point{0, 1}, Point{-1, 0}}, NAN, 0, 1},
      {"1 and 3 on one ray from the centre", {Point{1, 0}, Point{0, 1}, Point{2, 0}}, 0, 0, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_FALSE(CurveElementsOf(c.points, c.centerA, c.centerB, c.radius, AxisLabels::kNorthEast));
  }
  // Nor when the solver found no circle.
  const Triangle line{Point{0, 0}, Point{1, 1}, Point{2, 2}};
  EXPECT_FALSE(CurveElementsOf(line, SolveCircle(line), AxisLabels::kXY));
}

TEST(CurveElements, TurnByTheExactSideOfTheMiddlePoint) {
  // Points 1 and 3 far out on the line b = a, point 2 near the origin and one unit of its own off
  // that line, to either side. Its differences from point 1 round to the same extended value
  // whichever side it is on, so the plain cross product is zero; the exact one is 2 A e.
  const double a = 0x1p40 + 1;
  const double t = 0x1.999999999999ap-34;
  const double unit = std::nextafter(t, INFINITY) - t;
  for (const double e : {unit, -unit}) {
    SCOPED_TRACE(e);
    const Triangle points{Point{a, a}, Point{t, t + e}, Point{-a, -a}};
    const std::optional<CurveElements> elements =
        CurveElementsOf(points, -1e15, 1e15, 1.5e15, AxisLabels::kXY);
    ASSERT_TRUE(elements.has_value());
    EXPECT_EQ(elements->turn, e > 0 ? Turn::kLeft : Turn::kRight);
  }
}

}  // namespace
}  // namespace quorvel
