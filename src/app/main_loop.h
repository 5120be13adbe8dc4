#pragma once

#include "screens/session.h"

namespace quorvel {

// Edits the active field and acts on the key that ended it, over and over, until Esc ends the
// run; returns the run's exit status.
int MainLoop(Session& session);

}  // namespace quorvel
