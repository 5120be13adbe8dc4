/*
 * Checks 128-bit unsigned arithmetic against MPFR at 512 bits and, where the compiler has one,
 * against its built-in 128-bit integer. Random operands come from HardValue and HardHalf; for the
 * MPFR tests they are loaded into Exact objects, the operation is repeated there, and Wrapped
 * brings an integer result back to a pair for comparison. Fixed cases whose answers can be worked
 * by hand follow some of the random loops. Each test seeds its own generator, so the tests share
 * no state and can run in any order.
 */
#include "numeric/uint128_pair.h"

#include <gtest/gtest.h>
#include <mpfr.h>

#include <bit>
#include <cstdint>
#include <cstdio>
#include <random>
#include <string>

namespace quorvel {
namespace {

constexpr std::uint64_t kOnes = ~std::uint64_t{0};

std::string Describe(UInt128Pair x) {
  // Two 16-digit halves, the colon and the terminating zero take 34 bytes.
  char text[40];
  std::snprintf(text, sizeof text, "%016llx:%016llx", static_cast<unsigned long long>(x.High()),
                static_cast<unsigned long long>(x.Low()));
  return text;
}

// Exact integers of up to 512 bits in MPFR, whose arithmetic owes nothing to the pair type's:
// the reference on every target, 32-bit ones included.
class Exact {
 public:
  // 512 bits hold every sum, difference, product and left shift formed here without rounding: a
  // product needs at most 256 bits, a shift by 127 at most 255.
  Exact() { mpfr_init2(value_, 512); }
  // Delegating first initializes value_, which MPFR needs before anything is stored in it.
  explicit Exact(UInt128Pair x) : Exact() {
    Exact low;
    mpfr_set_uj_2exp(value_, x.High(), 64, MPFR_RNDN);
    mpfr_set_uj(low.value_, x.Low(), MPFR_RNDN);
    mpfr_add(value_, value_, low.value_, MPFR_RNDN);
  }
  ~Exact() { mpfr_clear(value_); }
  // A member-wise copy would share MPFR's heap-allocated significand, and both destructors would
  // then clear it.
  Exact(const Exact&) = delete;
  Exact& operator=(const Exact&) = delete;

  mpfr_ptr get() { return value_; }

  // The value modulo 2^128, as unsigned 128-bit arithmetic wraps.
  UInt128Pair Wrapped() {
    // Subtracts the multiple of 2^128 at or below the value, leaving a rest in [0, 2^128). The
    // value must already be an integer, so callers floor quotients and right shifts first.
    Exact quotient;
    mpfr_div_2ui(quotient.value_, value_, 128, MPFR_RNDN);
    // Rounding down, not toward zero, is what makes negative differences wrap: for -1 the quotient
    // becomes -1, and -1 - (-2^128) gives 2^128 - 1, all ones.
    mpfr_floor(quotient.value_, quotient.value_);
    mpfr_mul_2ui(quotient.value_, quotient.value_, 128, MPFR_RNDN);
    Exact rest;
    mpfr_sub(rest.value_, value_, quotient.value_, MPFR_RNDN);
    Exact high;
    mpfr_div_2ui(high.value_, rest.value_, 64, MPFR_RNDN);
    mpfr_floor(high.value_, high.value_);
    // The rest is below 2^128, so its upper part is below 2^64 and fits the word exactly.
    const std::uint64_t highWord = mpfr_get_uj(high.value_, MPFR_RNDN);
    mpfr_mul_2ui(high.value_, high.value_, 64, MPFR_RNDN);
    mpfr_sub(rest.value_, rest.value_, high.value_, MPFR_RNDN);
    return UInt128Pair::FromHalves(highWord, mpfr_get_uj(rest.value_, MPFR_RNDN));
  }

 private:
  mpfr_t value_;
};

// Halves where carries, borrows and quotient estimates go wrong: runs of ones, lone bits, the
// 32-bit boundaries, zero, and plain random words.
std::uint64_t HardHalf(std::mt19937_64& random) {
  // All three draws are made whatever the kind, so each call advances the generator by the same
  // amount.
  const std::uint64_t kind = random() % 8;
  const std::uint64_t bits = random();
  const unsigned shift = static_cast<unsigned>(random() % 64);
  switch (kind) {
    case 0:
      return kOnes >> shift;
    case 1:
      return std::uint64_t{1} << shift;
    case 2:
      return kOnes << shift;
    case 3:
      // Ones in the upper or the lower 32 bits, with the lowest bit flipped half the time:
      // 0xFFFFFFFF00000001 or 0x00000000FFFFFFFE, for instance.
      return (std::uint64_t{0xFFFFFFFF} << (shift % 2 == 0 ? 32 : 0)) ^ (bits & 1);
    case 4:
      return 0;
    default:
      // Drops 0 to 15 leading bits, so the words vary in length.
      return bits >> (shift / 4);
  }
}

UInt128Pair HardValue(std::mt19937_64& random) {
  // Separate statements fix which half is drawn first; as two arguments of one call their order
  // would be unspecified, and the same seed could give other values elsewhere.
  const std::uint64_t high = HardHalf(random);
  const std::uint64_t low = HardHalf(random);
  return UInt128Pair::FromHalves(high, low);
}

TEST(UInt128PairTest, AddsSubtractsAndMultipliesAsExactArithmeticModulo2To128) {
  std::mt19937_64 random(30);
  for (int i = 0; i < 100'000; ++i) {
    const UInt128Pair a = HardValue(random);
    // Products of a 64-bit factor are the ones the extended format forms; whole ones wrap.
    const UInt128Pair b = i % 2 == 0 ? UInt128Pair(HardHalf(random)) : HardValue(random);
    SCOPED_TRACE(Describe(a) + " and " + Describe(b));
    Exact x(a);
    Exact y(b);
    Exact r;
    mpfr_add(r.get(), x.get(), y.get(), MPFR_RNDN);
    ASSERT_EQ(a + b, r.Wrapped());
    mpfr_sub(r.get(), x.get(), y.get(), MPFR_RNDN);
    ASSERT_EQ(a - b, r.Wrapped());
    mpfr_mul(r.get(), x.get(), y.get(), MPFR_RNDN);
    ASSERT_EQ(a * b, r.Wrapped());
    ASSERT_EQ(a < b, mpfr_less_p(x.get(), y.get()) != 0);
    ASSERT_EQ(a == b, mpfr_equal_p(x.get(), y.get()) != 0);
  }
  const UInt128Pair largest = UInt128Pair::FromHalves(kOnes, kOnes);
  // (2^64 - 1)^2 = 2^128 - 2^65 + 1, which is a high half of 2^64 - 2 and a low half of 1.
  EXPECT_EQ(UInt128Pair(kOnes) * kOnes, UInt128Pair::FromHalves(kOnes - 1, 1));
  EXPECT_EQ(largest + 1, UInt128Pair(0));
  EXPECT_EQ(UInt128Pair(0) - 1, largest);
  EXPECT_EQ(UInt128Pair(kOnes) + 1, UInt128Pair::FromHalves(1, 0));
}

TEST(UInt128PairTest, DividesByAnyWordWithTheExactQuotient) {
  std::mt19937_64 random(31);
  for (int i = 0; i < 100'000; ++i) {
    const UInt128Pair a = HardValue(random);
    std::uint64_t divisor = HardHalf(random);
    // A zero divisor has no quotient to compare, so it becomes 1, 2 or 3.
    if (divisor == 0) {
      divisor = 1 + (random() % 3);
    }
    SCOPED_TRACE(Describe(a) + " / " + Describe(divisor));
    Exact x(a);
    // The braces matter: with parentheses this line would declare a function named d.
    Exact d{UInt128Pair(divisor)};
    Exact q;
    // A fractional quotient lies at least 1/divisor, more than 2^-64, below the next integer, and
    // rounding toward zero cannot lift it there before the floor.
    mpfr_div(q.get(), x.get(), d.get(), MPFR_RNDZ);  // 512 bits: the whole part is exact
    mpfr_floor(q.get(), q.get());
    ASSERT_EQ(a / divisor, q.Wrapped());
  }
  // Dividends whose first estimated digit is too large, once and twice.
  EXPECT_EQ(UInt128Pair::FromHalves(0x7FFFFFFF'FFFFFFFF, 0) / 0x80000000'00000001,
            UInt128Pair(0xFFFFFFFF'FFFFFFFC));
  // (2^63 + 1)(2^64 - 2) = 2^127 - 2, so the remainder is 2.
  EXPECT_EQ(UInt128Pair::FromHalves(0x80000000'00000000, 0) / 0x80000000'00000001,
            UInt128Pair(0xFFFFFFFF'FFFFFFFE));
  // The largest dividend whose quotient by kOnes still fits one word; the remainder is kOnes - 1.
  EXPECT_EQ(UInt128Pair::FromHalves(kOnes - 1, kOnes) / kOnes, UInt128Pair(kOnes));
  EXPECT_EQ(UInt128Pair::FromHalves(kOnes, kOnes) / 1, UInt128Pair::FromHalves(kOnes, kOnes));
  // The high half gives 1 and leaves 1, which carries into the low half as 2^64 / 2 = 2^63.
  EXPECT_EQ(UInt128Pair::FromHalves(3, 0) / 2, UInt128Pair::FromHalves(1, 0x80000000'00000000));
}

TEST(UInt128PairTest, ShiftsEveryDistanceBothWays) {
  std::mt19937_64 random(32);
  for (int i = 0; i < 2'000; ++i) {
    const UInt128Pair a = HardValue(random);
    // Includes 0 and 64, where shifting a single 64-bit half by 64 would be undefined behavior.
    for (int count = 0; count < 128; ++count) {
      SCOPED_TRACE(Describe(a) + " by " + std::to_string(count));
      Exact x(a);
      Exact r;
      mpfr_mul_2ui(r.get(), x.get(), static_cast<unsigned long>(count), MPFR_RNDN);
      ASSERT_EQ(a << count, r.Wrapped());
      mpfr_div_2ui(r.get(), x.get(), static_cast<unsigned long>(count), MPFR_RNDN);
      // Dividing by a power of two is exact here, so the floor alone discards the bits shifted
      // out.
      mpfr_floor(r.get(), r.get());
      ASSERT_EQ(a >> count, r.Wrapped());
    }
  }
}

TEST(UInt128PairTest, ConvertsToTheNearestDoubleTiesToEven) {
  std::mt19937_64 random(33);
  for (int i = 0; i < 100'000; ++i) {
    const UInt128Pair a = HardValue(random);
    Exact x(a);
    // Comparing bit patterns also tells +0 from -0, which == on doubles would not.
    ASSERT_EQ(std::bit_cast<std::uint64_t>(static_cast<double>(a)),
              std::bit_cast<std::uint64_t>(mpfr_get_d(x.get(), MPFR_RNDN)))
        << Describe(a);
  }
  // Halfway between two doubles, to the even one, and a lowest bit that breaks the tie, which a
  // conversion of the top 64 bits alone would lose.
  EXPECT_EQ(static_cast<double>(UInt128Pair::FromHalves(1, 0x800)), 0x1p64);
  // Doubles just above 2^64 are 2^12 apart. 0x1800 lies halfway between 1 and 2 steps and goes to
  // the even 2; 0x801 is just past half a step and goes up to 1.
  EXPECT_EQ(static_cast<double>(UInt128Pair::FromHalves(1, 0x1800)), 0x1p64 + 0x1p13);
  EXPECT_EQ(static_cast<double>(UInt128Pair::FromHalves(1, 0x801)), 0x1p64 + 0x1p12);
  // The high half is 2^53 + 1, one bit more than a double holds: a tie that goes down to 2^117,
  // until the lowest bit of the low half, in the next case, pushes it up by 2^65.
  EXPECT_EQ(static_cast<double>(UInt128Pair::FromHalves(0x20'0000'0000'0001, 0)), 0x1p117);
  EXPECT_EQ(static_cast<double>(UInt128Pair::FromHalves(0x20'0000'0000'0001, 1)), 0x1p117 + 0x1p65);
  EXPECT_EQ(static_cast<double>(UInt128Pair::FromHalves(kOnes, kOnes)), 0x1p128);
}

#if defined(__SIZEOF_INT128__)
// Where the compiler has its own 128-bit integers, the pair type must be them, operation for
// operation, as the software extended type is written for both.
TEST(UInt128PairTest, IsTheCompilersUnsigned128BitInteger) {
  __extension__ typedef unsigned __int128 Builtin;
  // The high half is widened before the shift, since shifting a 64-bit word by 64 is undefined.
  const auto toBuiltin = [](UInt128Pair x) { return (Builtin{x.High()} << 64) | x.Low(); };
  std::mt19937_64 random(34);
  for (int i = 0; i < 200'000; ++i) {
    const UInt128Pair a = HardValue(random);
    const UInt128Pair b = HardValue(random);
    std::uint64_t divisor = HardHalf(random);
    divisor = divisor == 0 ? 1 : divisor;
    const int count = static_cast<int>(random() % 128);
    const Builtin x = toBuiltin(a);
    const Builtin y = toBuiltin(b);
    SCOPED_TRACE(Describe(a) + " and " + Describe(b));
    ASSERT_EQ(toBuiltin(a + b), x + y);
    ASSERT_EQ(toBuiltin(a - b), x - y);
    ASSERT_EQ(toBuiltin(a * b), x * y);
    ASSERT_EQ(toBuiltin(a / divisor), x / divisor);
    ASSERT_EQ(toBuiltin(a << count), x << count);
    ASSERT_EQ(toBuiltin(a >> count), x >> count);
    ASSERT_EQ(toBuiltin(a | b), x | y);
    ASSERT_EQ(a < b, x < y);
    ASSERT_EQ(a == b, x == y);
    // Narrowing to 64 bits must keep the low half, as it does for the built-in type.
    ASSERT_EQ(static_cast<std::uint64_t>(a), static_cast<std::uint64_t>(x));
    ASSERT_EQ(std::bit_cast<std::uint64_t>(static_cast<double>(a)),
              std::bit_cast<std::uint64_t>(static_cast<double>(x)));
  }
}
#endif

}  // namespace
}  // namespace quorvel
