#pragma once

#include "screens/app_state.h"
#include "screens/session.h"
#include "solver/circle.h"

namespace quorvel {

// a1 ... b3 from the six entries.
void ReadEntries(AppState& state);
// The coordinates a1 ... b3 as the solver takes them.
Triangle PointsOf(const AppState& state);
// Records what the solver found: the sums always; det for a pair that was solved; the centre and
// the radius for a circle or a singular pair. When no pair qualified the last results are left as
// they were and only noSolution says that there is no circle.
void StoreSolution(AppState& state, const CircleSolution& solution);

// F10: solves for the circle, then shows the results screen until the user leaves it.
void Calculate(Session& session);

}  // namespace quorvel
