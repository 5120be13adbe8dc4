/*
 * Checks SolveCircle from the entry texts through to the sums, outcome, determinant, centre and
 * radius. TriangleOf turns six texts into points, and two tables compare the results exactly,
 * while the last test allows a small error. The outcome is asserted before the numbers, since they
 * are not checked when it is kNoPair.
 */
#include "solver/circle.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>

#include "numeric/number_text.h"

namespace quorvel {
namespace {

using Entries = std::array<const char*, 6>;

// The triangle of six entry texts in field order, read as the entry screen reads them.
Triangle TriangleOf(const Entries& entries) {
  Triangle points;
  for (std::size_t i = 0; i < 3; ++i) {
    // Entries 0 and 1 make point 1, 2 and 3 make point 2, and so on; an empty text reads as 0.
    points[i] = {ParseNumber(entries[2 * i]), ParseNumber(entries[2 * i + 1])};
  }
  return points;
}

TEST(SolveCircle, ReproducesTheWorkedExamples) {
  struct Case {
    const char* name;
    Entries entries;
    // Each is half the difference of two squared distances from point 1. In row 3 points 2 and 3
    // lie at (0, -6) and (2, -6), so k12 = -36 / 2 = -18, k13 = -40 / 2 = -20 and k23 = (36 - 40)
    // / 2 = -2.
    double k12, k13, k23;  // relative to point 1
    CircleOutcome outcome;
    // Without its sign, det is twice the triangle's area: legs of 6 and 2 in row 3 give 12.
    double det, centerA, centerB, radius;  // not checked for kNoPair
  };
  const Case cases[] = {
      {"row 1",
       {"0", "0", "2", "0", "0", "2"},
       -2,
       -2,
       0,
       CircleOutcome::kCircle,
       4,
       1,
       1,
       std::sqrt(2.0)},
      {"row 2", {"0", "0", "2", "2", "4", "0"}, -4, -8, -4, CircleOutcome::kCircle, -8, 2, 0, 2},
      {"row 3",
       {"3", "7", "3", "1", "5", "1"},
       -18,
       -20,
       -2,
       CircleOutcome::kCircle,
       -12,
       4,
       4,
       std::sqrt(10.0)},
      {"slanted line",
       {"0", "0", "1", "1", "2", "2"},
       -1,
       -4,
       -3,
       CircleOutcome::kZeroDeterminant,
       0,
       0,
       0,
       0},
      {"same first coordinate",
       {"1", "0", "1", "5", "1", "9"},
       -12.5,
       -40.5,
       -28,
       CircleOutcome::kNoPair,
       0,
       0,
       0,
       0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const CircleSolution solution = SolveCircle(TriangleOf(c.entries));
    // The sums are expected for every outcome, kNoPair included.
    EXPECT_EQ(solution.sums.k12, c.k12);
    EXPECT_EQ(solution.sums.k13, c.k13);
    EXPECT_EQ(solution.sums.k23, c.k23);
    ASSERT_EQ(solution.outcome, c.outcome);
    if (c.outcome != CircleOutcome::kNoPair) {
      EXPECT_EQ(solution.det, c.det);
      EXPECT_EQ(solution.centerA, c.centerA);
      EXPECT_EQ(solution.centerB, c.centerB);
      EXPECT_EQ(solution.radius, c.radius);
    }
  }
}

TEST(SolveCircle, PicksThePairOrReportsThatThereIsNoCircle) {
  struct Case {
    const char* name;
    Entries entries;
    CircleOutcome outcome;
    double det, centerA, centerB, radius;  // not checked for kNoPair
  };
  // Two outcomes mean no circle. Points 1 and 2 coinciding give kNoPair, while 1 and 3 coinciding
  // still leave a pair whose determinant is 0. The product of 1E-170 with itself, 1E-340, is below
  // the smallest double and so becomes 0.
  const Case cases[] = {
      {"all entries empty", {"", "", "", "", "", ""}, CircleOutcome::kNoPair, 0, 0, 0, 0},
      {"points 1 and 2 coincide",
       {"1", "1", "1", "1", "4", "5"},
       CircleOutcome::kNoPair,
       0,
       0,
       0,
       0},
      {"same second coordinate",
       {"0", "3", "1", "3", "5", "3"},
       CircleOutcome::kNoPair,
       0,
       0,
       0,
       0},
      {"points 1 and 3 coincide: row 2 with a zero determinant",
       {"0", "0", "2", "2", "0", "0"},
       CircleOutcome::kZeroDeterminant,
       0,
       0,
       0,
       0},
      {"a determinant only the extended format can hold counts as zero",
       {"0", "0", "1E-170", "0", "0", "1E-170"},
       CircleOutcome::kZeroDeterminant,
       0,
       0,
       0,
       0},
      {"row 1 before row 3 (row 3 would give the opposite determinant)",
       {"0", "0", "2", "2", "4", "2"},
       CircleOutcome::kCircle,
       -4,
       3,
       -1,
       std::sqrt(10.0)},
      {"negative coordinates", {"-1", "0", "1", "0", "0", "1"}, CircleOutcome::kCircle, 2, 0, 0, 1},
      {"empty entries read as 0",
       {"", "", "2", "", "", "2"},
       CircleOutcome::kCircle,
       4,
       1,
       1,
       std::sqrt(2.0)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const CircleSolution solution = SolveCircle(TriangleOf(c.entries));
    ASSERT_EQ(solution.outcome, c.outcome);
    if (c.outcome == CircleOutcome::kNoPair) {
      continue;
    }
    EXPECT_EQ(solution.det, c.det);
    EXPECT_EQ(solution.centerA, c.centerA);
    EXPECT_EQ(solution.centerB, c.centerB);
    EXPECT_EQ(solution.radius, c.radius);
    // EXPECT_EQ takes -0.0 and 0.0 as equal, so the sign of a zero radius needs its own check.
    EXPECT_FALSE(std::signbit(solution.radius));
  }
}

// The centre and radius of exact rational arithmetic on the decimal entries, to 10 digits.
TEST(SolveCircle, FindsTheCircleOfAnOrdinaryTriangle) {
  const CircleSolution solution =
      SolveCircle(TriangleOf({"1234.567", "-89.01", "1300.2", "-40.75", "1250", "20.125"}));
  ASSERT_EQ(solution.outcome, CircleOutcome::kCircle);
  // Entries such as 1234.567 have no exact double, so equality cannot be asked for here.
  EXPECT_NEAR(solution.centerA, 1245.3183450090464, 1E-9);
  EXPECT_NEAR(solution.centerB, -34.87166354079456, 1E-9);
  EXPECT_NEAR(solution.radius, 55.19556951489568, 1E-9);
}

}  // namespace
}  // namespace quorvel
