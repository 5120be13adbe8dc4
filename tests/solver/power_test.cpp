#include "solver/power.h"

#include <gmpxx.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>

#include "base/fault.h"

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
      {-0.0, 3, 0},
      {0, 0.5, 0},
      {-3, 2, 9},
      {-3, 3, -27},
      {-2, -1, -0.5},
      {2, -2, 0.25},
      {2, 10, 1024},
      {-2, 63, -9223372036854775808.0},
      {-2, 64, 18446744073709551616.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(static_cast<double>(c.x)) + " ^ " +
                 std::to_string(static_cast<double>(c.y)));
    const Extended result = Power(c.x, c.y);
    EXPECT_EQ(result, c.expected);
    EXPECT_EQ(std::signbit(static_cast<double>(result)),
              std::signbit(static_cast<double>(c.expected)));
  }
}

// GMP's word is unsigned long, which has 32 bits on 32-bit targets: 64-bit values go in halves.
mpz_class FromUint64(std::uint64_t x) {
  return (mpz_class{static_cast<unsigned long>(x >> 32)} << 32) +
         static_cast<unsigned long>(x & 0xFFFFFFFF);
}

std::uint64_t ToUint64(const mpz_class& x) {
  const mpz_class high = x >> 32;
  const mpz_class low = x - (high << 32);
  return (std::uint64_t{high.get_ui()} << 32) | low.get_ui();
}

// v * v computed exactly and rounded once to the 64-bit significand of Extended, to nearest with
// ties to even: the square Power must give.
Extended ExactSquareRoundedOnce(double v) {
  int exponent = 0;
  const double fraction = std::frexp(std::fabs(v), &exponent);  // v = fraction * 2^exponent
  const mpz_class significand = FromUint64(static_cast<std::uint64_t>(std::ldexp(fraction, 53)));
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
  const std::uint64_t whole = ToUint64(kept);
  // Times a power of two, exactly: the extended value with that exponent and a significand of 1.
  const int scale = static_cast<int>(2 * exponent - 106 + dropped);
  const Extended power = Extended::FromBits(
      ExtendedBits{std::uint64_t{1} << 63, static_cast<std::uint16_t>(16383 + scale)});
  return Extended{whole} * power;
}

TEST(Power, SquaresAreTheExactSquareRoundedOnce) {
  for (const double v : {1.1, 0.1, -0.1, 3.0, 123456.789, 1E-5, 999999999999999999.0, 1E150,
                         -1E-150, 0.7071067811865476, 4503599627370497.0, 1.0000000000000002}) {
    SCOPED_TRACE(v);
    EXPECT_EQ(Power(v, 2), ExactSquareRoundedOnce(v));
  }
}

// 10^n is 5^n 2^n, and 5^27 still fits in a 64-bit significand.
TEST(Power, PowersOfTenAreExactUpTo27) {
  std::uint64_t fivePower = 1;
  double twoPower = 1;
  for (int n = 0; n <= 27; ++n) {
    SCOPED_TRACE(n);
    const Extended exact = Extended{fivePower} * twoPower;
    EXPECT_EQ(Power(10.0f, n), exact);
    EXPECT_EQ(Power(10.0f, -n), 1 / exact);
    fivePower *= 5;
    twoPower *= 2;
  }
}

TEST(Power, RejectsPowersWithoutARealValue) {
  EXPECT_THROW(Power(-2, 0.5), Fault);
  // Only whole powers are computed: nothing in the program asks for another.
  EXPECT_THROW(Power(4, 0.5), Fault);
  EXPECT_THROW(Power(2, 65), Fault);
  EXPECT_THROW(Power(0, -1), Fault);
}

}  // namespace
}  // namespace quorvel
