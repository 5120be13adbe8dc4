#pragma once

#include "numeric/angle_constants.h"
#include "numeric/two_part.h"

// The angle of a point, the program's one angle function, as a template over the extended type:
// the curve takes it in Extended, and the differential fuzz target runs it on the x87 type and
// the software one side by side. It uses the four operations, comparisons and conversions to
// double only, each rounded by the rules the two types share, in a fixed order: no libm, no x87
// fpatan, so the two types give the same bits by construction. Its result is within about one
// unit in the last place of the extended format (tests/numeric/angles_test.cpp). The curve's
// half-angle functions need no functions of their own: they follow from the same coordinates
// exactly (solver/curve_kernel.h).
namespace quorvel::angle_kernel {

// An angle from 0 to a full turn, in the two units the program shows it in.
template <typename E>
struct PolarAngleIn {
  E radians;
  E degrees;
};

// atan(k/16) for k from 0 to 16: the centres of the pieces the arc tangent is reduced to.
inline constexpr ConstantParts kArcTangentCentres[] = {
    {0.0, 0.0, 0.0},
    {0x1.ff55bb72cfdeap-5, -0x1.c9p-60, -0x1.a6c3691f8e8f9p-71},
    {0x1.fd5ba9aac2f6ep-4, -0x1.cdp-59, -0x1.bb433b060bbb9p-70},
    {0x1.7b97b4bce5b02p-3, 0x1.34p-58, 0x1.ec2d3e207271dp-68},
    {0x1.f5b75f92c80ddp-3, 0x1.8a8p-57, 0x1.b71e7bd7de886p-68},
    {0x1.362773707ebccp-2, -0x1.96p-57, -0x1.d2a25b396c286p-68},
    {0x1.6f61941e4def1p-2, -0x1.c6p-56, -0x1.d5737b748c06fp-67},
    {0x1.a64eec3cc23fdp-2, -0x1.25p-56, 0x1.09f257a40079cp-67},
    {0x1.dac670561bb4fp-2, 0x1.a28p-56, 0x1.bf9117b2f0ea3p-67},
    {0x1.0657e94db30d0p-1, -0x1.d6p-56, 0x1.2da8272d86945p-66},
    {0x1.1e00babdefeb4p-1, -0x1.94p-58, 0x1.720d78599710ep-66},
    {0x1.345f01cce37bbp-1, 0x1.1p-55, 0x1.089be388813fdp-66},
    {0x1.4978fa3269ee1p-1, 0x1.24p-56, 0x1.9a87f2a457dadp-68},
    {0x1.5d58987169b18p-1, 0x1.0p-57, 0x1.4725e2f3e5207p-68},
    {0x1.700a7c5784634p-1, -0x1.8cp-56, -0x1.a692d56f7addep-67},
    {0x1.819d0b7158a4dp-1, -0x1.bfp-56, -0x1.d88a74ee45b41p-66},
    {0x1.921fb54442d18p-1, 0x1.1a8p-55, -0x1.d9cceba3f91f2p-67},
};

// atan(t) for t from 0 to 1, as a pair. Reduced to the nearest centre c = k/16 by
// atan(t) = atan(c) + atan(z), z = (t - c) / (1 + t c), |z| <= 1/32, where the series of atan(z)
// to z^15 is left with less than 2^-73 of z. Near t = 1/32, atan(c) and z nearly cancel, so z is
// formed as a pair (t - c is exact, t c is exact as a pair, and the quotient's remainder is exact)
// and added to atan(c) exactly; only terms far below the last place round.
//
// t comes with the low part tLow of the quotient that made it: atan(t + tLow) is atan(t) plus
// tLow/(1 + t^2) to far below the last place.
template <typename E>
TwoPart<E> ArcTangentOfSlope(E t, E tLow) {
  // The nearest centre, through double, whose rounding both types share. Rounding may carry
  // t 16 + 1/2 up to the next whole number from just below it, which the test puts right: with
  // c - 1/32 <= t < c + 1/32, t - c is exact (Sterbenz's lemma), as the pair below needs.
  int k = static_cast<int>(static_cast<double>(t * 16 + E(0.5)));
  if (k > 0 && t * 32 < E(2 * k - 1)) {
    --k;
  }
  const E c = E(k) * E(0.0625);
  const E numerator = t - c;
  const TwoPart<E> tc = TwoProduct(t, c);
  const TwoPart<E> one = TwoSum(E(1), tc.hi);
  const E denominator = one.hi;
  const E denominatorLow = one.lo + tc.lo;
  const E z = numerator / denominator;
  const TwoPart<E> zd = TwoProduct(z, denominator);
  const E zLow = (((numerator - zd.hi) - zd.lo) - z * denominatorLow) / denominator;
  const E z2 = z * z;
  const E a3 = E(-0x1.5555555555555p-2) + E(-0x1.558p-56);  // -1/3
  const E a5 = E(0x1.999999999999ap-3) + E(-0x1.998p-57);   // 1/5
  E series = E(-0x1.1111111111111p-4);                      // -1/15
  series = series * z2 + E(0x1.3b13b13b13b14p-4);           // 1/13
  series = series * z2 + E(-0x1.745d1745d1746p-4);          // -1/11
  series = series * z2 + E(0x1.c71c71c71c71cp-4);           // 1/9
  series = series * z2 + E(-0x1.2492492492492p-3);          // -1/7
  series = series * z2 + a5;
  series = series * z2 + a3;
  const ConstantParts& centre = kArcTangentCentres[k];
  const TwoPart<E> high = TwoSum(centre.Head<E>(), z);
  const E slopeLow = tLow / (E(1) + t * t);
  return FastTwoSum(high.hi, high.lo + (((zLow + slopeLow) + E(centre.rest)) + z * (z2 * series)));
}

// The angle from the positive first axis to the point (x, y), counter-clockwise when the second
// axis is a quarter turn counter-clockwise from the first: from 0 up to a full turn, a negative
// zero taken as zero. (0, 0) gives 0; a NaN gives a NaN. An angle less than half a unit below
// the full turn may come out as the full turn itself.
//
// The point is folded into the first octant, where the slope t = min/max is at most 1, and the
// angle put together as q quarter turns plus or minus atan(t), whose pair is added to the quarter
// turns exactly: in degrees these are exact, in radians they carry their own low part.
template <typename E>
PolarAngleIn<E> AngleOf(E y, E x) {
  const E ax = Abs(x);
  const E ay = Abs(y);
  if (!(ax > 0 || ay > 0)) {
    return ax == 0 && ay == 0 ? PolarAngleIn<E>{E(0), E(0)} : PolarAngleIn<E>{x + y, x + y};
  }
  const bool steep = ay > ax;
  const E numerator = steep ? ax : ay;
  const E denominator = steep ? ay : ax;
  const E t = numerator / denominator;
  if (!(t >= 0 && t <= 1)) {
    return {t, t};  // both infinite, or a NaN
  }
  // The quotient's remainder is exact, so tLow holds what the division rounded off; beyond 2^3000
  // (far beyond what the curve's formulas make) the product could overflow, and t goes alone.
  E tLow(0);
  if (denominator < E(0x1p1000) * E(0x1p1000) * E(0x1p1000)) {
    const TwoPart<E> product = TwoProduct(t, denominator);
    tLow = ((numerator - product.hi) - product.lo) / denominator;
  }
  const bool upper = y >= 0;
  const bool right = x >= 0;
  int quarter = 0;
  bool subtract = false;
  if (upper && right) {
    quarter = steep ? 1 : 0;
    subtract = steep;
  } else if (upper) {
    quarter = steep ? 1 : 2;
    subtract = !steep;
  } else if (!right) {
    quarter = steep ? 3 : 2;
    subtract = steep;
  } else {
    quarter = steep ? 3 : 4;
    subtract = !steep;
  }
  TwoPart<E> base = ArcTangentOfSlope(t, tLow);
  if (subtract) {
    base = {-base.hi, -base.lo};
  }
  const ConstantParts& turns = kQuarterTurns[quarter];
  const TwoPart<E> radians = TwoSum(turns.Head<E>(), base.hi);
  const E perRadian = kDegreesPerRadian.Head<E>();
  const TwoPart<E> baseDegrees = TwoProduct(base.hi, perRadian);
  const E baseDegreesLow =
      baseDegrees.lo + (base.hi * E(kDegreesPerRadian.rest) + base.lo * perRadian);
  const TwoPart<E> degrees = TwoSum(E(90 * quarter), baseDegrees.hi);
  return {radians.hi + (radians.lo + (base.lo + E(turns.rest))),
          degrees.hi + (degrees.lo + baseDegreesLow)};
}

}  // namespace quorvel::angle_kernel
