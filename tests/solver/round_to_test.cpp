/*
 * Checks RoundTo in three ways: against a table of examples, against itself with the sign flipped,
 * and bit for bit against a reference that spells out the steps with Power and the oracle's floor.
 * The examples also pass the result through FormatNumber, which ties the rounded double to its
 * shown text. The random tests use fixed seeds, so a failing input comes back on the next run.
 */
#include "solver/round_to.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <random>

#include "numeric/number_text.h"
#include "numeric/x87_oracle.h"
#include "solver/power.h"

namespace quorvel {
namespace {

TEST(RoundTo, RoundsHalvesAwayFromZeroAsTheExamplesShow) {
  struct Case {
    double x;
    std::int16_t places;
    double result;
    const char* shown;
  };
  const Case cases[] = {
      {2.5, 0, 3, " 3"},
      {-2.5, 0, -3, "-3"},
      {0.5, 0, 1, " 1"},
      {-0.5, 0, -1, "-1"},
      {1.5, 0, 2, " 2"},
      {0.4999, 0, 0, " 0"},
      {1.23456, 4, 1.2346, " 1.2346"},
      {-1.23456, 4, -1.2346, "-1.2346"},
      {1.2346, 4, 1.2346, " 1.2346"},
      {1.4142135623730951, 4, 1.4142, " 1.4142"},
      {1.4142135623730951, 9, 1.414213562, " 1.414213562"},
      {3.1622776601683795, 4, 3.1623, " 3.1623"},
      {-0.00001, 4, -0.0, " 0"},
      {0.25, 1, 0.3, " .3"},  // exactly halfway once scaled by an exact power of ten
      {123456789.123456789, 9, 123456789.12345679, " 123456789.1234568"},
      {1E20, 4, 1E20, " 1D+20"},
      {0.0, 4, 0.0, " 0"},
      {-0.0, 4, -0.0, " 0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.x) + " at " + std::to_string(c.places));
    const double result = RoundTo(c.x, c.places);
    EXPECT_EQ(result, c.result);
    // EXPECT_EQ takes -0.0 and 0.0 as equal, so the sign bit needs its own check: -0.00001 at 4
    // places must give -0.0, though it is shown as " 0".
    EXPECT_EQ(std::signbit(result), std::signbit(c.result));
    EXPECT_EQ(FormatNumber(result), c.shown);
  }
}

TEST(RoundTo, DependsOnTheSignOnlyForTheSign) {
  std::mt19937_64 random(42);
  std::uniform_real_distribution<double> exponent(-12, 20);
  for (int i = 0; i < 5000; ++i) {
    const double x = std::pow(10.0, exponent(random));
    const auto places = static_cast<std::int16_t>(random() % 10);
    SCOPED_TRACE(x);
    ASSERT_EQ(RoundTo(-x, places), -RoundTo(x, places));
  }
}

// The rounding written out as its steps read, with the general power and MPFR's floor: the table of
// powers of ten and the whole part through double must change no result, halves included.
TEST(RoundTo, GivesWhatItsStepsGiveWithThePowerFunctionAndFloor) {
  const auto steps = [](double x, std::int16_t places) {
    const float base = 10;
    // A zero x serves as its own sign, so -0.0 times the whole part 0 stays -0.0. For 1.23456 at 4
    // places the steps give 12345.6 + 0.5, the floor 12346, then 1.2346.
    const Extended sign = x > 0 ? 1 : x < 0 ? -1 : x;
    const Extended scaled = Power(base, places) * std::fabs(x) + 0.5;
    const Extended whole = Extended::FromBits(x87_oracle::Floor(scaled.Bits()));
    return static_cast<double>((sign * whole) / Power(base, places));
  };
  std::mt19937_64 random(7);
  std::uniform_real_distribution<double> exponent(-12, 20);
  std::uniform_real_distribution<double> unit(0, 1);
  for (int i = 0; i < 200'000; ++i) {
    const auto places = static_cast<std::int16_t>(i % 10);
    const double scale = std::pow(10.0, places);
    const double any = std::pow(10.0, exponent(random));
    const double half = (std::floor(unit(random) * 1e9) + 0.5) / scale;
    // At 2 places the scale is 100, and a drawn 123 gives the half 1.235; the doubles next to it
    // test either side of the tie.
    for (double x : {any, -any, half, std::nextafter(half, 0.0), std::nextafter(half, 1e300)}) {
      ASSERT_EQ(std::bit_cast<std::uint64_t>(RoundTo(x, places)),
                std::bit_cast<std::uint64_t>(steps(x, places)))
          << std::hexfloat << x << " at " << places;
    }
  }
  // Past 2^53 the whole part is std::floor's own.
  EXPECT_EQ(RoundTo(9007199254740992.0, 0), 9007199254740992.0);
  // Scaled by 10 this is 1E20, more than a 64-bit integer holds.
  EXPECT_EQ(RoundTo(1e19, 1), 1e19);
}

}  // namespace
}  // namespace quorvel
