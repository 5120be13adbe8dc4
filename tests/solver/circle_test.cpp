#include "solver/circle.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>

namespace quorvel {
namespace {

// Values no calculation produces, so that a field the solver must leave alone shows it.
constexpr double kSentinel = 12345.678;

using Entries = std::array<const char*, 6>;

// A state holding the six entries in field order, with every result field set to the sentinel.
AppState StateWith(const Entries& entries) {
  AppState state;
  for (int i = 1; i <= 6; ++i) {
    state.entries[i] = entries[static_cast<std::size_t>(i - 1)];
  }
  state.det = state.centerA = state.centerB = state.radius = kSentinel;
  state.noSolution = 7;
  return state;
}

TEST(SolveCircle, ReproducesTheWorkedExamples) {
  struct Case {
    const char* name;
    Entries entries;
    double k12, k13, k23;
    double det, centerA, centerB, radius;
    std::int16_t noSolution;
  };
  const Case cases[] = {
      {"row 1", {"0", "0", "2", "0", "0", "2"}, -2, -2, 0, 4, 1, 1, std::sqrt(2.0), 0},
      {"row 2", {"0", "0", "2", "2", "4", "0"}, -4, -8, -4, -8, 2, 0, 2, 0},
      {"row 3", {"3", "7", "3", "1", "5", "1"}, 24, 16, -8, -12, 4, 4, std::sqrt(10.0), 0},
      {"slanted line", {"0", "0", "1", "1", "2", "2"}, -1, -4, -3, 0, 0, 0, 0, 1},
      {"same first coordinate",
       {"1", "0", "1", "5", "1", "9"},
       -12.5,
       -40.5,
       -28,
       kSentinel,
       kSentinel,
       kSentinel,
       kSentinel,
       1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    AppState state = StateWith(c.entries);
    SolveCircle(state);
    EXPECT_EQ(state.k12, c.k12);
    EXPECT_EQ(state.k13, c.k13);
    EXPECT_EQ(state.k23, c.k23);
    EXPECT_EQ(state.det, c.det);
    EXPECT_EQ(state.centerA, c.centerA);
    EXPECT_EQ(state.centerB, c.centerB);
    EXPECT_EQ(state.radius, c.radius);
    EXPECT_EQ(state.noSolution, c.noSolution);
  }
}

TEST(SolveCircle, PicksThePairOrReportsThatThereIsNoCircle) {
  struct Case {
    const char* name;
    Entries entries;
    std::int16_t noSolution;
    double det, centerA, centerB, radius;  // the sentinel where they must be kept
  };
  const Case cases[] = {
      {"all entries empty",
       {"", "", "", "", "", ""},
       1,
       kSentinel,
       kSentinel,
       kSentinel,
       kSentinel},
      {"points 1 and 2 coincide",
       {"1", "1", "1", "1", "4", "5"},
       1,
       kSentinel,
       kSentinel,
       kSentinel,
       kSentinel},
      {"same second coordinate",
       {"0", "3", "1", "3", "5", "3"},
       1,
       kSentinel,
       kSentinel,
       kSentinel,
       kSentinel},
      {"points 1 and 3 coincide: row 2 with a zero determinant",
       {"0", "0", "2", "2", "0", "0"},
       1,
       0,
       0,
       0,
       0},
      {"a determinant only the extended format can hold counts as zero",
       {"0", "0", "1E-170", "0", "0", "1E-170"},
       1,
       0,
       0,
       0,
       0},
      {"row 1 before row 3 (row 3 would give the opposite determinant)",
       {"0", "0", "2", "2", "4", "2"},
       0,
       -4,
       3,
       -1,
       std::sqrt(10.0)},
      {"negative coordinates", {"-1", "0", "1", "0", "0", "1"}, 0, 2, 0, 0, 1},
      {"empty entries read as 0", {"", "", "2", "", "", "2"}, 0, 4, 1, 1, std::sqrt(2.0)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    AppState state = StateWith(c.entries);
    SolveCircle(state);
    EXPECT_EQ(state.noSolution, c.noSolution);
    EXPECT_EQ(state.det, c.det);
    EXPECT_EQ(state.centerA, c.centerA);
    EXPECT_EQ(state.centerB, c.centerB);
    EXPECT_EQ(state.radius, c.radius);
    EXPECT_FALSE(std::signbit(state.radius));
  }
}

// The centre and radius of exact rational arithmetic on the decimal entries, to 10 digits.
TEST(SolveCircle, FindsTheCircleOfAnOrdinaryTriangle) {
  AppState state = StateWith({"1234.567", "-89.01", "1300.2", "-40.75", "1250", "20.125"});
  SolveCircle(state);
  ASSERT_EQ(state.noSolution, 0);
  EXPECT_NEAR(state.centerA, 1245.3183450090464, 1E-9);
  EXPECT_NEAR(state.centerB, -34.87166354079456, 1E-9);
  EXPECT_NEAR(state.radius, 55.19556951489568, 1E-9);
}

}  // namespace
}  // namespace quorvel
