#pragma once

#include "screens/session.h"

namespace quorvel {

// The restart point: sets the screen geometry, arms the fault trap, draws the entry screen and
// runs the main loop; returns the exit status when the user ends the run. A Fault caught by the
// trap abandons the pass, shows the printer message on row 25 until any key and begins a new
// pass with the state kept; a Fault raised while the message is shown leaves Restart.
int Restart(Session& session);

}  // namespace quorvel
