#pragma once

#include "screens/session.h"

namespace quorvel {

// Sets the defaults of a run (title, N/E labels, 4 places) and enters the restart point; returns
// the exit status when the user ends the run.
int ProgramStart(Session& session);

// The restart point: sets the screen geometry, arms the fault trap, draws the entry screen and
// runs the main loop. A Fault caught by the trap abandons the pass, runs PrinterFault and begins
// a new pass with the state kept; a Fault raised while PrinterFault runs leaves Restart.
int Restart(Session& session);

// The fault trap's handler: the printer message on row 25 and a wait for any key.
void PrinterFault(Session& session);

}  // namespace quorvel
