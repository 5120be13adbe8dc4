#include "numeric/extended.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <limits>
#include <random>
#include <type_traits>

#include "numeric/extended_soft.h"
#include "numeric/x87_oracle.h"

namespace quorvel {
namespace {

using x87_oracle::Operation;

// Unlike double, the format stores the leading one of the significand, in bit 63. A normal number
// has it set and a subnormal has it clear, and the operands built below keep to that.
constexpr std::uint64_t kIntegerBit = std::uint64_t{1} << 63;

// Through volatile, so that the compiler cannot fold an operation on the value at compile time
// by rules of its own instead of the processor's.
ExtendedBits Bits(std::uint16_t signExponent, std::uint64_t significand) {
  volatile std::uint64_t opaqueSignificand = significand;
  volatile std::uint16_t opaqueSignExponent = signExponent;
  return {opaqueSignificand, opaqueSignExponent};
}

// Operands where the format is hardest: near the subnormal range and the overflow threshold,
// near 1 where sums cancel, and significands with long runs of ones or zeros, which make ties
// and carries. Each random number is drawn in a statement of its own, so that the stream is the
// same whatever order a compiler evaluates arguments in.
ExtendedBits HardOperand(std::mt19937_64& random) {
  const std::uint64_t kind = random() % 8;
  const std::uint64_t sign = random() % 2;
  const std::uint64_t offset = random() % 80;
  const std::uint64_t bits = random();
  const std::uint64_t shift = random() % 64;
  int biased = 0;
  // Kinds 0 to 5 pick a band of 80 biased exponents: 2 and 3 give 16343 to 16422, powers of two
  // from -40 to 39. Kinds 6 and 7 take almost the whole normal range. The largest exponent drawn
  // is 0x7FFE, so no operand is infinite or NaN.
  switch (kind) {
    case 0:
      biased = static_cast<int>(offset);  // subnormal and just above
      break;
    case 1:
      biased = 0x7FFE - static_cast<int>(offset);  // near overflow
      break;
    case 2:
    case 3:
      biased = 16383 - 40 + static_cast<int>(offset);  // near 1
      break;
    case 4:
      biased = 16383 - 1100 + static_cast<int>(offset);  // double's subnormals
      break;
    case 5:
      biased = 16383 + 980 + static_cast<int>(offset);  // double's overflow
      break;
    default:
      biased = 1 + static_cast<int>(bits % 0x7FFD);
      break;
  }
  std::uint64_t significand = 0;
  // With a shift of 60 the run is 0x800000000000000F and the lone bit gives 0x9000000000000000.
  // Bit 63 is set in each pattern, as a normal number needs.
  switch (bits % 4) {
    case 0:
      significand = kIntegerBit | (~std::uint64_t{0} >> shift);  // a run of ones
      break;
    case 1:
      significand = kIntegerBit | (std::uint64_t{1} << shift);  // a lone bit
      break;
    default:
      significand = kIntegerBit | bits;
      break;
  }
  // Exponent zero marks a subnormal, so bit 63 must be cleared, which a shift by at least one
  // does. A shift of 63 would become a move by 64, undefined in C++ for a 64-bit value, so zero is
  // given directly.
  if (biased == 0) {
    significand = shift == 63 ? 0 : significand >> (1 + shift);  // a subnormal, possibly zero
  }
  return Bits(static_cast<std::uint16_t>((sign << 15) | static_cast<unsigned>(biased)),
              significand);
}

// Operands and result pass as bits, because a double on the way would lose the low bits of the
// significand. Sqrt uses a alone. The last return is reached only by a value outside the five
// operations.
template <typename Type>
ExtendedBits Apply(Operation operation, ExtendedBits a, ExtendedBits b) {
  const Type x = Type::FromBits(a);
  const Type y = Type::FromBits(b);
  switch (operation) {
    case Operation::kAdd:
      return (x + y).Bits();
    case Operation::kSubtract:
      return (x - y).Bits();
    case Operation::kMultiply:
      return (x * y).Bits();
    case Operation::kDivide:
      return (x / y).Bits();
    case Operation::kSqrt:
      return Sqrt(x).Bits();
  }
  return {};
}

template <typename Type>
class ExtendedFormat : public testing::Test {};

// The type of the build, and each form of the software type wherever it is not that already:
// on the compiler's 128-bit integers where it has them, and on pairs of 64-bit halves everywhere.
#if defined(__SIZEOF_INT128__)
using SoftForms = testing::Types<SoftExtendedOnInt128, SoftExtendedOnPairs>;
using NativeAndSoftForms = testing::Types<Extended, SoftExtendedOnInt128, SoftExtendedOnPairs>;
#else
using SoftForms = testing::Types<SoftExtendedOnPairs>;
using NativeAndSoftForms = testing::Types<Extended, SoftExtendedOnPairs>;
#endif
using Implementations =
    std::conditional_t<std::is_same_v<Extended, SoftExtended>, SoftForms, NativeAndSoftForms>;
TYPED_TEST_SUITE(ExtendedFormat, Implementations);

// Compares bits, so a zero of the wrong sign fails too. For a NaN only the kind is checked here;
// which NaN comes out is left to MakesAndPassesOnTheX87NaNs.
void ExpectLikeTheOracle(ExtendedBits result, Operation operation, ExtendedBits a, ExtendedBits b) {
  const x87_oracle::Result expected = x87_oracle::Compute(operation, a, b);
  if (expected.nan) {
    EXPECT_TRUE(x87_oracle::IsNaN(result));
  } else {
    EXPECT_EQ(result, expected.bits);
  }
}

std::string Describe(ExtendedBits a) {
  char text[32];
  std::snprintf(text, sizeof text, "%04x:%016llx", a.signExponent,
                static_cast<unsigned long long>(a.significand));
  return text;
}

TYPED_TEST(ExtendedFormat, AgreesWithTheOracleOnTheHardCases) {
  const ExtendedBits one = Bits(16383, kIntegerBit);
  const ExtendedBits nextAfterOne = Bits(16383, kIntegerBit | 1);
  const ExtendedBits leastSubnormal = Bits(0, 1);
  const ExtendedBits largestSubnormal = Bits(0, ~kIntegerBit);
  const ExtendedBits leastNormal = Bits(1, kIntegerBit);
  const ExtendedBits largest = Bits(0x7FFE, ~std::uint64_t{0});
  const ExtendedBits infinity = Bits(0x7FFF, kIntegerBit);
  const ExtendedBits half = Bits(16382, kIntegerBit);
  // Adding 2^-64 to 1 is a tie that stays at 1, whose last bit is even; adding it to nextAfterOne
  // is a tie that moves up to 1 + 2^-62. Exponents 8191 above and below the bias multiply or
  // divide to about 2^16382 or 2^-16382, near the ends of the range.
  const ExtendedBits cases[] = {
      Bits(0, 0),
      Bits(0x8000, 0),
      one,
      nextAfterOne,
      leastSubnormal,
      largestSubnormal,
      leastNormal,
      largest,
      infinity,
      Bits(0xFFFF, kIntegerBit),
      half,
      Bits(16383 - 64, kIntegerBit),  // half a unit of 1: a tie
      Bits(16383 - 65, kIntegerBit | 1),
      Bits(0x8000 | 16383, ~std::uint64_t{0}),
      Bits(16383 + 1, 0xC000000000000000),
      Bits(16383 + 8191, kIntegerBit | 12345),
      Bits(16383 - 8191, 0xFFFFFFFF00000000),
      Bits(0x8000 | 1, kIntegerBit | 1),
  };
  for (const Operation operation : {Operation::kAdd, Operation::kSubtract, Operation::kMultiply,
                                    Operation::kDivide, Operation::kSqrt}) {
    for (const ExtendedBits& a : cases) {
      for (const ExtendedBits& b : cases) {
        SCOPED_TRACE(Describe(a) + " " + std::to_string(static_cast<int>(operation)) + " " +
                     Describe(b));
        ExpectLikeTheOracle(Apply<TypeParam>(operation, a, b), operation, a, b);
      }
    }
  }
}

TYPED_TEST(ExtendedFormat, AgreesWithTheOracleOnRandomHardOperands) {
  std::mt19937_64 random(19);
  for (int i = 0; i < 300'000; ++i) {
    // Needs the operations to be numbered 0 to 4. As 5 shares no factor with 2 or 3, each
    // operation also meets the close operands below, with equal and with opposite signs.
    const auto operation = static_cast<Operation>(i % 5);
    const ExtendedBits a = HardOperand(random);
    ExtendedBits b = HardOperand(random);
    if (i % 3 == 0) {
      // Operands close to each other: sums that cancel, quotients near 1.
      const std::uint64_t nudge = random() % 4;
      // b takes a's exponent and a significand 0 to 3 units higher, with the sign flipped for even
      // i, so additions and subtractions both cancel. Where the sum would wrap past 64 bits, a's
      // significand is kept, since wrapping would clear bit 63 of a normal number.
      b = Bits(static_cast<std::uint16_t>(a.signExponent ^ (i % 2 == 0 ? 0x8000 : 0)),
               a.significand + nudge < a.significand ? a.significand : a.significand + nudge);
    }
    const ExtendedBits result = Apply<TypeParam>(operation, a, b);
    const x87_oracle::Result expected = x87_oracle::Compute(operation, a, b);
    if (expected.nan) {
      ASSERT_TRUE(x87_oracle::IsNaN(result)) << Describe(a) << " " << Describe(b);
    } else {
      ASSERT_EQ(result, expected.bits)
          << static_cast<int>(operation) << " " << Describe(a) << " " << Describe(b) << " gave "
          << Describe(result) << " not " << Describe(expected.bits);
    }
  }
}

TYPED_TEST(ExtendedFormat, RoundsToDoubleOnceWithItsSubnormalsAndOverflow) {
  std::mt19937_64 random(20);
  for (int i = 0; i < 200'000; ++i) {
    const ExtendedBits a = HardOperand(random);
    if (x87_oracle::IsNaN(a)) {
      continue;
    }
    const double result = static_cast<double>(TypeParam::FromBits(a));
    ASSERT_EQ(std::bit_cast<std::uint64_t>(result),
              std::bit_cast<std::uint64_t>(x87_oracle::ToDouble(a)))
        << Describe(a);
  }
  // Ties at double's last place, in its normal and subnormal ranges, go to even.
  EXPECT_EQ(static_cast<double>(TypeParam::FromBits(Bits(16383, kIntegerBit | 0x400))), 1.0);
  // Double keeps 53 of the 64 bits, so one unit of its last place is 0x800 here. 0xC00 is one and
  // a half units, a tie that goes up to the even 2; the 0x400 above is half a unit and falls to 0.
  EXPECT_EQ(static_cast<double>(TypeParam::FromBits(Bits(16383, kIntegerBit | 0xC00))),
            1.0 + 2 * std::numeric_limits<double>::epsilon());
  // 2^-1075 is half of double's least subnormal, so the tie goes to zero, and one more low bit
  // tips it up in the next check. Rounding to 53 bits first would drop that bit and give zero
  // there too.
  EXPECT_EQ(static_cast<double>(TypeParam::FromBits(Bits(16383 - 1075, kIntegerBit))), 0.0);
  EXPECT_EQ(static_cast<double>(TypeParam::FromBits(Bits(16383 - 1075, kIntegerBit | 1))),
            std::numeric_limits<double>::denorm_min());
}

TYPED_TEST(ExtendedFormat, HoldsEveryDoubleAndIntegerExactly) {
  std::mt19937_64 random(21);
  for (int i = 0; i < 100'000; ++i) {
    const std::uint64_t bits = random();
    // Shifting right by 12 clears the sign and the 11 exponent bits, which leaves a 52-bit
    // fraction: a subnormal or zero.
    const double x = std::bit_cast<double>(i % 2 == 0 ? bits : bits >> 12);  // subnormals too
    if (x != x) {
      continue;
    }
    const TypeParam value(x);
    ASSERT_EQ(value.Bits(), x87_oracle::FromDouble(x)) << x;
    ASSERT_EQ(std::bit_cast<std::uint64_t>(static_cast<double>(value)),
              std::bit_cast<std::uint64_t>(x));
  }
  EXPECT_EQ(TypeParam(~std::uint64_t{0}).Bits(), Bits(16383 + 63, ~std::uint64_t{0}));
  EXPECT_EQ(TypeParam(std::numeric_limits<std::int64_t>::min()).Bits(),
            Bits(0x8000 | (16383 + 63), kIntegerBit));
  // -3 is -1.5 times 2^1, hence biased exponent 16384 and the top two significand bits.
  EXPECT_EQ(TypeParam(-3).Bits(), Bits(0x8000 | 16384, 0xC000000000000000));
  EXPECT_EQ(TypeParam(0).Bits(), Bits(0, 0));
  EXPECT_EQ(TypeParam(std::int16_t{9}).Bits(), TypeParam(9.0).Bits());
}

TYPED_TEST(ExtendedFormat, TakesTheWholePartAndCompares) {
  EXPECT_EQ(TypeParam(2.75).ToUint64(), 2U);
  EXPECT_EQ(TypeParam(0.5).ToUint64(), 0U);
  EXPECT_EQ(TypeParam(~std::uint64_t{0}).ToUint64(), ~std::uint64_t{0});
  // 2^53 + 1 does not fit a double, so this fails if the integer passes through one on the way in
  // or out.
  EXPECT_EQ(TypeParam(9007199254740993ULL).ToUint64(), 9007199254740993ULL);

  const TypeParam zero(0.0);
  const TypeParam negativeZero(-0.0);
  const TypeParam nan = TypeParam(0.0) / TypeParam(0.0);
  const TypeParam tiny = TypeParam::FromBits(Bits(0, 1));
  const TypeParam infinity = TypeParam(1.0) / zero;
  EXPECT_TRUE(zero == negativeZero);
  EXPECT_FALSE(zero < negativeZero);
  EXPECT_TRUE(-tiny < negativeZero);
  EXPECT_TRUE(tiny > zero);
  EXPECT_TRUE(infinity > TypeParam(1e308));
  EXPECT_TRUE(-infinity < -TypeParam(1e308));
  EXPECT_TRUE(TypeParam(-2) < TypeParam(-1));
  EXPECT_TRUE(TypeParam(-1) <= TypeParam(-1));
  EXPECT_TRUE(TypeParam(3) >= TypeParam(2.5));
  EXPECT_FALSE(nan == nan);
  EXPECT_TRUE(nan != nan);
  EXPECT_FALSE(nan < zero || nan > zero || nan <= zero || nan >= zero);
  // Zeros of either sign compare equal, so the sign of a zero result is checked through its bits.
  EXPECT_EQ((-negativeZero).Bits(), zero.Bits());
  EXPECT_EQ(Abs(TypeParam(-2.5)).Bits(), TypeParam(2.5).Bits());
  EXPECT_EQ((zero - zero).Bits(), zero.Bits());
  EXPECT_EQ((negativeZero - zero).Bits(), negativeZero.Bits());
  EXPECT_EQ(Sqrt(negativeZero).Bits(), negativeZero.Bits());
}

// The NaN an invalid operation makes, and the one a NaN operand passes on, are the x87's, so a
// NaN shows the same wherever it is converted.
TYPED_TEST(ExtendedFormat, MakesAndPassesOnTheX87NaNs) {
  const ExtendedBits indefinite = Bits(0xFFFF, 0xC000000000000000);
  const TypeParam zero(0.0);
  const TypeParam infinity = TypeParam(1.0) / zero;
  EXPECT_EQ((zero / zero).Bits(), indefinite);
  EXPECT_EQ((infinity - infinity).Bits(), indefinite);
  EXPECT_EQ((zero * infinity).Bits(), indefinite);
  EXPECT_EQ(Sqrt(TypeParam(-1)).Bits(), indefinite);
  const TypeParam payload = TypeParam::FromBits(Bits(0x7FFF, 0xC000000000012345));
  EXPECT_EQ((payload + TypeParam(1)).Bits(), payload.Bits());
  EXPECT_EQ((TypeParam(1) / payload).Bits(), payload.Bits());
  // Of two NaNs, the quiet one, then the larger significand, then the positive one.
  const TypeParam signalling = TypeParam::FromBits(Bits(0x7FFF, 0x8000000000054321));
  const TypeParam negativeIndefinite = TypeParam::FromBits(indefinite);
  const TypeParam positiveIndefinite = TypeParam::FromBits(Bits(0x7FFF, 0xC000000000000000));
  EXPECT_EQ((signalling * payload).Bits(), payload.Bits());
  EXPECT_EQ((payload - negativeIndefinite).Bits(), payload.Bits());
  EXPECT_EQ((negativeIndefinite + positiveIndefinite).Bits(), positiveIndefinite.Bits());
  EXPECT_EQ(std::bit_cast<std::uint64_t>(static_cast<double>(zero / zero)), 0xFFF8000000000000ULL);
}

#if defined(__SIZEOF_INT128__)
// The two forms of the software type, on the compiler's 128-bit integers and on pairs of halves,
// bit for bit over many more operands than the oracle can take, in chains as formulas have them,
// so that results feed operations as they do in the program.
TEST(SoftExtendedForms, GiveTheSameBitsOnIntegersAndOnPairs) {
  std::mt19937_64 random(22);
  constexpr int kRegisters = 4;
  SoftExtendedOnInt128 wide[kRegisters];
  SoftExtendedOnPairs pairs[kRegisters];
  for (int i = 0; i < 2'000'000; ++i) {
    const std::uint64_t code = random();
    const auto target = static_cast<int>(code % kRegisters);
    const auto left = static_cast<int>((code >> 2) % kRegisters);
    const auto right = static_cast<int>((code >> 4) % kRegisters);
    const SoftExtendedOnInt128 a = wide[left];
    const SoftExtendedOnInt128 b = wide[right];
    const SoftExtendedOnPairs x = pairs[left];
    const SoftExtendedOnPairs y = pairs[right];
    ASSERT_EQ(a.Bits(), x.Bits());
    ASSERT_EQ(b.Bits(), y.Bits());
    switch ((code >> 8) % 8) {
      case 0:
        wide[target] = a + b;
        pairs[target] = x + y;
        break;
      case 1:
        wide[target] = a - b;
        pairs[target] = x - y;
        break;
      case 2:
        wide[target] = a * b;
        pairs[target] = x * y;
        break;
      case 3:
        wide[target] = a / b;
        pairs[target] = x / y;
        break;
      case 4:
        wide[target] = Sqrt(a);
        pairs[target] = Sqrt(x);
        break;
      case 5: {
        // Stored as a double and read back, as a formula's result is.
        const double stored = static_cast<double>(a);
        ASSERT_EQ(std::bit_cast<std::uint64_t>(stored),
                  std::bit_cast<std::uint64_t>(static_cast<double>(x)));
        wide[target] = SoftExtendedOnInt128(stored);
        pairs[target] = SoftExtendedOnPairs(stored);
        break;
      }
      case 6: {
        ASSERT_EQ(a < b, x < y);
        ASSERT_EQ(a == b, x == y);
        ASSERT_EQ(a.ToUint64(), x.ToUint64());
        const ExtendedBits fresh = HardOperand(random);
        wide[target] = SoftExtendedOnInt128::FromBits(fresh);
        pairs[target] = SoftExtendedOnPairs::FromBits(fresh);
        break;
      }
      default: {
        const std::uint64_t bits = random();
        const std::uint64_t whole = bits >> (random() % 64);
        wide[target] = SoftExtendedOnInt128(whole);
        pairs[target] = SoftExtendedOnPairs(whole);
        break;
      }
    }
    ASSERT_EQ(wide[target].Bits(), pairs[target].Bits())
        << "step " << i << ": " << Describe(a.Bits()) << " " << ((code >> 8) % 8) << " "
        << Describe(b.Bits());
  }
}
#endif

}  // namespace
}  // namespace quorvel
