#pragma once

#include <cstdint>

#include "numeric/extended_bits.h"

namespace quorvel {

// What an x87 at 64-bit precision, rounding to nearest even, gives for one operation, computed by
// GNU MPFR independently of the program: precision 64, the x87 exponent range and MPFR's
// subnormal rounding after every operation. MPFR has no NaN payloads: a NaN result is reported
// as such, and a NaN operand is not accepted.
namespace x87_oracle {

enum class Operation { kAdd, kSubtract, kMultiply, kDivide, kSqrt };

struct Result {
  bool nan = false;
  ExtendedBits bits;  // meaningful when not nan
};

Result Compute(Operation operation, ExtendedBits a, ExtendedBits b = {});
// The double nearest to a, with double's subnormals and overflow; a is not a NaN.
double ToDouble(ExtendedBits a);
// The exact extended value of a double that is not a NaN.
ExtendedBits FromDouble(double x);
// The whole part of a finite extended value >= 0.
ExtendedBits Floor(ExtendedBits a);
bool IsNaN(ExtendedBits a);

}  // namespace x87_oracle
}  // namespace quorvel
