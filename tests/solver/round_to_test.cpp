#include "solver/round_to.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "numeric/number_text.h"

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

}  // namespace
}  // namespace quorvel
