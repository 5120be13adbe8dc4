#pragma once

#include <concepts>

#include "numeric/extended.h"

namespace quorvel {

// x raised to a whole power y from -64 to 64; Power calls it for every exponent but 2.
Extended GeneralPower(Extended x, Extended y);

// x raised to the real power y, as an extended intermediate of the formula that uses it. Squares,
// by far the commonest call, are formed in place, for speed (see numeric/extended.h): x * x is
// exactly the |x| * |x| that repeated squaring gives, and +0 for either zero.
inline Extended Power(Extended x, Extended y) {
  return y == 2 ? x * x : GeneralPower(x, y);
}

// The same for a whole exponent, all the program uses, told apart as an integer.
template <std::integral Integer>
inline Extended Power(Extended x, Integer y) {
  return y == 2 ? x * x : GeneralPower(x, y);
}

}  // namespace quorvel
