#pragma once

namespace quorvel {

// A constant to about 117 bits, written in doubles so that both extended types read the same
// value: `hi` + `lo` is exactly the extended value nearest the constant (`lo` holds the 11 bits
// below the double), and `rest` is the double nearest what that leaves. The hexadecimal digits
// were computed to 400 bits and rounded once, to nearest even, at each step.
struct ConstantParts {
  double hi;
  double lo;
  double rest;

  // The extended value nearest the constant: the sum is exact, so either type rounds nothing.
  template <typename E>
  E Head() const {
    return E(hi) + E(lo);
  }
};

// Multiples of a quarter turn, in radians: 0, pi/2, pi, 3 pi/2 and 2 pi.
inline constexpr ConstantParts kQuarterTurns[] = {
    {0.0, 0.0, 0.0},
    {0x1.921fb54442d18p+0, 0x1.1a8p-54, -0x1.d9cceba3f91f2p-66},
    {0x1.921fb54442d18p+1, 0x1.1a8p-53, -0x1.d9cceba3f91f2p-65},
    {0x1.2d97c7f3321d2p+2, 0x1.a8p-53, -0x1.b1acd85d7d6bbp-63},
    {0x1.921fb54442d18p+2, 0x1.1a8p-52, -0x1.d9cceba3f91f2p-64},
};

// Degrees in a radian, 180/pi.
inline constexpr ConstantParts kDegreesPerRadian = {0x1.ca5dc1a63c1f8p+5, -0x1.1e8p-49,
                                                    0x1.52ea6fe81a4b0p-63};

}  // namespace quorvel
