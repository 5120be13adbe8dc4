#pragma once

namespace quorvel {

#if defined(__GNUC__)
#define QUORVEL_ALWAYS_INLINE [[gnu::always_inline]] inline
#else
#define QUORVEL_ALWAYS_INLINE inline
#endif

// A value carried as the unevaluated sum of two extended values, the second below half a unit in
// the last place of the first: about 128 bits, where one extended value would lose the digits
// that a later subtraction needs. The steps that form it exactly are the classical error-free
// transformations, which hold for any type that rounds each operation to nearest, as both
// extended types do; no operation fuses two roundings into one (-ffp-contract=off), so they hold
// as written.
//
// They are templates over the extended type so that the differential fuzz target can run the
// same formulas on the x87 type and the software one side by side. The small ones are always
// inlined: the x86-64 calling convention passes extended values in memory (numeric/extended.h),
// which would cost more than the few operations themselves.
template <typename E>
struct TwoPart {
  E hi;
  E lo;
};

// a + b exactly, whatever their sizes (Knuth): barring overflow.
template <typename E>
QUORVEL_ALWAYS_INLINE TwoPart<E> TwoSum(E a, E b) {
  const E sum = a + b;
  const E bVirtual = sum - a;
  const E aVirtual = sum - bVirtual;
  return {sum, (a - aVirtual) + (b - bVirtual)};
}

// a + b exactly when |a| >= |b| or a is zero (Dekker): the cheaper form, to renormalise a pair.
template <typename E>
QUORVEL_ALWAYS_INLINE TwoPart<E> FastTwoSum(E a, E b) {
  const E sum = a + b;
  return {sum, b - (sum - a)};
}

// a split into two halves of 32 bits each (Veltkamp), whose pairwise products the 64-bit
// significand holds exactly.
template <typename E>
QUORVEL_ALWAYS_INLINE TwoPart<E> VeltkampSplit(E a) {
  const E kSplitter = 4294967297.0;  // 2^32 + 1
  const E scaled = kSplitter * a;
  const E hi = scaled - (scaled - a);
  return {hi, a - hi};
}

// a * b exactly (Dekker), barring overflow and products in the subnormal range: every product of
// two doubles, or of two differences of doubles, is far inside the extended range.
template <typename E>
QUORVEL_ALWAYS_INLINE TwoPart<E> TwoProduct(E a, E b) {
  const E product = a * b;
  const TwoPart<E> x = VeltkampSplit(a);
  const TwoPart<E> y = VeltkampSplit(b);
  const E error = ((x.hi * y.hi - product) + x.hi * y.lo + x.lo * y.hi) + x.lo * y.lo;
  return {product, error};
}

// The sum of two pairs, to about 2^-128 of the larger.
template <typename E>
QUORVEL_ALWAYS_INLINE TwoPart<E> SumOfPairs(TwoPart<E> a, TwoPart<E> b) {
  const TwoPart<E> high = TwoSum(a.hi, b.hi);
  return FastTwoSum(high.hi, high.lo + (a.lo + b.lo));
}

// The difference of two double values as a pair, exactly.
template <typename E>
QUORVEL_ALWAYS_INLINE TwoPart<E> ExactDifference(double a, double b) {
  return TwoSum(E(a), -E(b));
}

// The product of two pairs, to about 2^-128 of it; the product of the low parts is below that.
template <typename E>
QUORVEL_ALWAYS_INLINE TwoPart<E> ProductOfPairs(TwoPart<E> a, TwoPart<E> b) {
  const TwoPart<E> high = TwoProduct(a.hi, b.hi);
  return FastTwoSum(high.hi, high.lo + (a.hi * b.lo + a.lo * b.hi));
}

// ua * vb - ub * va of four pairs, rounded once to extended: the cross product of the vectors u
// and v, right to its last bits even where the two products cancel all but a few of their digits.
template <typename E>
E CrossProduct(TwoPart<E> ua, TwoPart<E> ub, TwoPart<E> va, TwoPart<E> vb) {
  const TwoPart<E> left = ProductOfPairs(ua, vb);
  const TwoPart<E> right = ProductOfPairs(ub, va);
  const TwoPart<E> high = TwoSum(left.hi, -right.hi);
  return high.hi + (high.lo + (left.lo - right.lo));
}

}  // namespace quorvel
