#pragma once

// The 80-bit extended format in which every formula carries its intermediates; a result is
// rounded to double once, when it is stored. Where the processor computes in this format (the
// x87 of x86-64 and i386) Extended is long double itself; elsewhere, or when the build asks for
// it (QUORVEL_EXTENDED_SOFT), it is the same format computed on integers, with the same results
// bit for bit.
//
// Where the code takes a longer way for speed, it is for the x87. Each trick gives the same value
// as the plain way, with either type:
// - Whole parts through double: an x87 converts an extended value to an integer only after
//   changing its rounding mode and back (two slow control-word loads), so a value that double
//   holds whole is cut by a conversion through double instead (WholePart in solver/round_to.cpp,
//   the whole-exponent test of GeneralPower in solver/power.cpp).
// - Few calls with Extended arguments: the x86-64 calling convention passes an extended value in
//   memory, not in a register, so squares are formed in place by the inline Power
//   (solver/power.h) and the powers of ten of the precision dialog come from a table (PowerOfTen
//   in solver/round_to.cpp).
#if defined(QUORVEL_EXTENDED_SOFT) || !(defined(__x86_64__) || defined(__i386__))
#include "numeric/extended_soft.h"

namespace quorvel {
using Extended = SoftExtended;
}  // namespace quorvel
#else
#include "numeric/extended_native.h"

namespace quorvel {
using Extended = NativeExtended;
}  // namespace quorvel
#endif
