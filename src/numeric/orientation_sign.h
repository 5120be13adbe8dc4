#pragma once

#include <array>
#include <initializer_list>

#include "numeric/two_part.h"

namespace quorvel {

// The exact sign of (a2 - a1)(b3 - b1) - (b2 - b1)(a3 - a1) for any finite doubles: +1 when
// the points 1, 2, 3 of coordinates (a, b) turn counter-clockwise in a frame whose second axis is
// a quarter turn counter-clockwise from the first, -1 the other way, 0 on one line.
//
// Mostly the plain extended value decides, when it is further from zero than its rounding errors
// can reach (each difference and product is off by at most 2^-64 of itself, so 2^-60 of the sum
// of the products bounds them with room to spare). Near a line, the differences are taken as
// exact pairs, the two products expanded into their sixteen exact partial products, and these
// summed without error into a nonoverlapping expansion (Shewchuk's grow-expansion), whose largest
// component has the sign of the whole. Every step is exact in extended for doubles: the products
// of differences of doubles neither overflow nor reach the subnormals of the format.
template <typename E>
int OrientationSignIn(double a1, double b1, double a2, double b2, double a3, double b3) {
  const TwoPart<E> da2 = ExactDifference<E>(a2, a1);
  const TwoPart<E> db2 = ExactDifference<E>(b2, b1);
  const TwoPart<E> da3 = ExactDifference<E>(a3, a1);
  const TwoPart<E> db3 = ExactDifference<E>(b3, b1);
  const E left = da2.hi * db3.hi;
  const E right = db2.hi * da3.hi;
  const E estimate = left - right;
  const E bound = (Abs(left) + Abs(right)) * E(0x1p-60);
  if (estimate > bound) {
    return 1;
  }
  if (estimate < -bound) {
    return -1;
  }
  std::array<E, 16> expansion{};
  int size = 0;
  // Adds one term to the expansion, exactly, leaving out the zero components.
  const auto grow = [&](E term) {
    E carry = term;
    int kept = 0;
    for (int i = 0; i < size; ++i) {
      const TwoPart<E> sum = TwoSum(carry, expansion[i]);
      if (sum.lo != 0) {
        expansion[kept++] = sum.lo;
      }
      carry = sum.hi;
    }
    if (carry != 0) {
      expansion[kept++] = carry;
    }
    size = kept;
  };
  // Both products in full: each part of one factor times each part of the other.
  const auto growProduct = [&](TwoPart<E> p, TwoPart<E> q, bool negative) {
    for (const E x : {p.hi, p.lo}) {
      for (const E y : {q.hi, q.lo}) {
        const TwoPart<E> product = TwoProduct(x, y);
        grow(negative ? -product.hi : product.hi);
        grow(negative ? -product.lo : product.lo);
      }
    }
  };
  growProduct(da2, db3, false);
  growProduct(db2, da3, true);
  if (size == 0) {
    return 0;
  }
  const E largest = expansion[size - 1];
  return largest > 0 ? 1 : largest < 0 ? -1 : 0;
}

}  // namespace quorvel
