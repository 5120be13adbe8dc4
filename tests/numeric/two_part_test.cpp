// The error-free transformations under the curve's formulas, against MPFR: a sum and a product
// as two extended values whose sum is exactly the true result, for operands of very different
// sizes and significands full of ones (where a wrong split or a lost carry shows).
#include "numeric/two_part.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>

#include "numeric/extended.h"
#include "numeric/mpfr_value.h"

namespace quorvel {
namespace {

using mpfr_value::FromExtended;

Extended Operand(std::mt19937_64& random) {
  std::uint64_t significand = random() | (std::uint64_t{1} << 63);
  if (random() % 4 == 0) {
    significand |= ~std::uint64_t{0} << (random() % 64);
  }
  const auto biased = static_cast<std::uint16_t>(16383 - 600 + random() % 1200);
  const auto sign = static_cast<std::uint16_t>(random() % 2 == 0 ? 0 : 0x8000);
  return Extended::FromBits({significand, static_cast<std::uint16_t>(sign | biased)});
}

TEST(TwoPart, SumAndProductAreExact) {
  std::mt19937_64 random(12);
  for (int i = 0; i < 20000; ++i) {
    const Extended a = Operand(random);
    const Extended b =
        random() % 3 == 0 ? a * Operand(random) * Extended(0x1p-20) : Operand(random);
    const TwoPart<Extended> sum = TwoSum(a, b);
    const TwoPart<Extended> product = TwoProduct(a, b);
    ASSERT_EQ(mpfr_cmp((FromExtended(sum.hi) + FromExtended(sum.lo)).get(),
                       (FromExtended(a) + FromExtended(b)).get()),
              0);
    ASSERT_EQ(mpfr_cmp((FromExtended(product.hi) + FromExtended(product.lo)).get(),
                       (FromExtended(a) * FromExtended(b)).get()),
              0)
        << std::hex << a.Bits().significand << " " << b.Bits().significand;
    ASSERT_TRUE(sum.hi == a + b && product.hi == a * b);
  }
}

}  // namespace
}  // namespace quorvel
