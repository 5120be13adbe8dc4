#pragma once

#include "app/app_state.h"

namespace quorvel {

// a1 ... b3 from the six entries.
void ReadEntries(AppState& state);
// k12, k13 and k23 from a1 ... b3.
void PrepareSums(AppState& state);
// Solves bisector equations p and q (each 12, 13 or 23, p != q) for the centre and the radius.
void SolveVariant(AppState& state, int p, int q);
// The whole computation of F10: reads the entries, forms the sums, picks the equation pair and
// solves it, or records in noSolution that no centre can be computed.
void SolveCircle(AppState& state);

}  // namespace quorvel
