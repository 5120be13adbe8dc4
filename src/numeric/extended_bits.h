#pragma once

#include <cstdint>

namespace quorvel {

// The memory image of an 80-bit extended value, as an x87 stores it: the 64-bit significand with
// its explicit integer bit, and the sign bit above the 15-bit biased exponent. Equal images are
// equal results, bit for bit, whichever implementation computed them.
struct ExtendedBits {
  std::uint64_t significand = 0;
  std::uint16_t signExponent = 0;

  friend bool operator==(const ExtendedBits&, const ExtendedBits&) = default;
};

}  // namespace quorvel
