#include "solver/power.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "model/fault.h"

namespace quorvel {
namespace {

TEST(Power, SettlesZeroPowersZeroBasesAndNegativeBases) {
  struct Case {
    Extended x;
    Extended y;
    Extended expected;
  };
  const Case cases[] = {
      {5, 0, 1},
      {0, 0, 1},
      {-3, 0, 1},
      {0, 2, 0},
      {-0.0L, 3, 0},
      {0, 0.5L, 0},
      {-3, 2, 9},
      {-3, 3, -27},
      {-2, -1, -0.5L},
      {2, -2, 0.25L},
      {2, 10, 1024},
      {4, 0.5L, 2},
      {-2, 65, -36893488147419103232.0L},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(static_cast<double>(c.x)) + " ^ " +
                 std::to_string(static_cast<double>(c.y)));
    const Extended result = Power(c.x, c.y);
    EXPECT_EQ(result, c.expected);
    EXPECT_EQ(std::signbit(result), std::signbit(c.expected));
  }
}

TEST(Power, SquaresAreTheCorrectlyRoundedExtendedProduct) {
  for (const double v : {1.1, 0.1, -0.1, 3.0, 123456.789, 1E-5, 999999999999999999.0, 1E150}) {
    SCOPED_TRACE(v);
    EXPECT_EQ(Power(v, 2), Extended{v} * v);
  }
}

TEST(Power, PowersOfTenAreExactUpTo27) {
  for (int n = 0; n <= 27; ++n) {
    SCOPED_TRACE(n);
    const std::string exact = "1e" + std::to_string(n);
    EXPECT_EQ(Power(10.0f, n), std::strtold(exact.c_str(), nullptr));
    EXPECT_EQ(Power(10.0f, -n), 1 / std::strtold(exact.c_str(), nullptr));
  }
}

TEST(Power, RejectsPowersWithoutARealValue) {
  EXPECT_THROW(Power(-2, 0.5L), Fault);
  EXPECT_THROW(Power(0, -1), Fault);
}

}  // namespace
}  // namespace quorvel
