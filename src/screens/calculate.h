#pragma once

#include "screens/app_state.h"
#include "screens/session.h"
#include "solver/circle.h"

namespace quorvel {

// a1 ... b3 from the six entries.
void ReadEntries(AppState& state);
// The coordinates a1 ... b3 as the solver takes them.
Triangle PointsOf(const AppState& state);
// Records what the solver found: whether there is a circle (noSolution), and its centre and
// radius, which nothing shows while there is none.
void StoreSolution(AppState& state, const CircleSolution& solution);

// F10: solves for the circle, then shows the results screen until the user leaves it.
void Calculate(Session& session);

}  // namespace quorvel
