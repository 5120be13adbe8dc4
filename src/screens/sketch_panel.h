#pragma once

#include "screens/session.h"

namespace quorvel {

// Hands the display the sketch of the entries as they are now: the points, the solver's circle
// or line while the entries are those it was solved for, and the last printer outcome. Called
// when a field is left and after each command, never for a typed character.
void ShowSketch(Session& session);

}  // namespace quorvel
