#include "batch/result_field.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <random>
#include <string>

#include "solver/result_text.h"

namespace quorvel {
namespace {

// The field as a string.
std::string ResultField(double x, std::int16_t places) {
  char field[kLongestResultField];
  return std::string(field, WriteResultField(x, places, field));
}

// The results screen's text made a CSV field the plain way, for comparison.
std::string ScreenField(double x, std::int16_t places) {
  std::string text = FormatRounded(x, places);
  if (text.front() == ' ')
    text.erase(0, 1);
  for (char& c : text) {
    if (c == 'D')
      c = 'E';
  }
  return text;
}

TEST(WriteResultField, IsTheScreensTextWithoutItsBlankAndWithE) {
  struct Case {
    double x;
    std::int16_t places;
    const char* field;
  };
  const Case cases[] = {
      {1.4142135623730951, 4, "1.4142"},
      {-65.4321, 4, "-65.4321"},
      {0.5, 0, "1"},
      {-0.5, 0, "-1"},
      {66.9347, 9, "66.9347"},
      {0.0093, 4, ".0093"},
      {-0.00001, 4, "0"},
      {999.95, 1, "1000"},
      {1200, 4, "1200"},
      {1E20, 4, "1E+20"},
      {-1E20, 4, "-1E+20"},
      {123456789.123456789, 9, "123456789.1234568"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.x) + " at " + std::to_string(c.places));
    EXPECT_EQ(ResultField(c.x, c.places), c.field);
  }
}

// The short way must give the screen's digits wherever it is taken: values of every size, ties
// and near-ties at the last place, and values on either side of where the short way ends.
TEST(WriteResultField, AgreesWithTheScreenDigitForDigitAtEveryPlace) {
  std::mt19937_64 random(20261224);
  std::uniform_real_distribution<double> exponent(-12, 19);
  std::uniform_real_distribution<double> unit(0, 1);
  std::uniform_int_distribution<int> ulps(-3, 3);
  const auto check = [](double x, std::int16_t places) {
    ASSERT_EQ(ResultField(x, places), ScreenField(x, places))
        << "x = " << std::hexfloat << x << std::defaultfloat << " at " << places << " places";
  };
  for (int i = 0; i < 100'000; ++i) {
    const double sign = unit(random) < 0.5 ? -1 : 1;
    const double any = sign * std::pow(10.0, exponent(random));
    for (std::int16_t places = 0; places <= 9; ++places) {
      const double scale = std::pow(10.0, places);
      // Halfway between two last places, and a few doubles either side of it.
      double tie = sign * (std::floor(unit(random) * 1e7) + 0.5) / scale;
      for (int step = ulps(random); step != 0; step += step < 0 ? 1 : -1)
        tie = std::nextafter(tie, step < 0 ? -INFINITY : INFINITY);
      // Around 10^14 units of the last place, where the short way ends.
      const double edge = sign * 1e14 * (1 + (unit(random) - 0.5) * 1e-12) / scale;
      check(any, places);
      check(tie, places);
      check(edge, places);
    }
  }
}

}  // namespace
}  // namespace quorvel
