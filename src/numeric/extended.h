#pragma once

// The 80-bit extended format in which every formula carries its intermediates; a result is
// rounded to double once, when it is stored. Where the processor computes in this format (the
// x87 of x86-64 and i386) Extended is long double itself; elsewhere, or when the build asks for
// it (QUORVEL_EXTENDED_SOFT), it is the same format computed on integers, with the same results
// bit for bit.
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
