#pragma once

#include <limits>

namespace quorvel {

// The 80-bit extended format in which every formula carries its intermediates; a result is
// rounded to double once, when it is stored.
using Extended = long double;

// Results are defined in exactly this format: a wider long double would change the last digits
// shown for large coordinates as surely as a narrower one.
static_assert(std::numeric_limits<Extended>::digits == 64 &&
                  std::numeric_limits<Extended>::max_exponent == 16384,
              "Quorvel needs long double to be the 80-bit extended format (a 64-bit significand, "
              "as on x86-64): its results are defined in that format");

// Where the code takes a longer way for speed, it is for the x87, which computes Extended on
// x86-64. Each trick gives the same value as the plain way; a port to another machine should
// measure them again, and may drop them:
// - Whole parts through double: std::floor and std::trunc of an x87 value change the x87 rounding
//   mode and back (two slow control-word loads), so a value that double holds whole is cut by a
//   conversion through double instead (WholePart in solver/round_to.cpp, the whole-exponent test
//   of GeneralPower in solver/power.cpp).
// - Few calls with Extended arguments: the x86-64 calling convention passes an Extended in
//   memory, not in a register, so squares are formed in place by the inline Power
//   (solver/power.h) and the powers of ten of the precision dialog come from a table (PowerOfTen
//   in solver/round_to.cpp).

}  // namespace quorvel
