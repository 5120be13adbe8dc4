#include "solver/power.h"

#include <gmpxx.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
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

// v * v computed exactly and rounded once to the 64-bit significand of Extended, to nearest with
// ties to even: the square Power must give.
Extended ExactSquareRoundedOnce(double v) {
  int exponent = 0;
  const double fraction = std::frexp(std::fabs(v), &exponent);  // v = fraction * 2^exponent
  const mpz_class significand{static_cast<unsigned long>(std::ldexp(fraction, 53))};
  const mpz_class square = significand * significand;  // v * v = square * 2^(2 exponent - 106)
  const auto bits = static_cast<long>(mpz_sizeinbase(square.get_mpz_t(), 2));
  long dropped = std::max(bits - 64, 0L);
  mpz_class kept = square >> dropped;
  if (dropped > 0) {
    const mpz_class rest = square - (kept << dropped);
    const mpz_class half = mpz_class{1} << (dropped - 1);
    if (rest > half || (rest == half && mpz_odd_p(kept.get_mpz_t())))
      ++kept;
    if (mpz_sizeinbase(kept.get_mpz_t(), 2) > 64) {
      kept >>= 1;
      ++dropped;
    }
  }
  const auto whole = static_cast<std::uint64_t>(kept.get_ui());
  return std::ldexp(static_cast<Extended>(whole), static_cast<int>(2 * exponent - 106 + dropped));
}

TEST(Power, SquaresAreTheExactSquareRoundedOnce) {
  for (const double v : {1.1, 0.1, -0.1, 3.0, 123456.789, 1E-5, 999999999999999999.0, 1E150,
                         -1E-150, 0.7071067811865476, 4503599627370497.0, 1.0000000000000002}) {
    SCOPED_TRACE(v);
    EXPECT_EQ(Power(v, 2), ExactSquareRoundedOnce(v));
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
