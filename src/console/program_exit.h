#pragma once

namespace quorvel {

// Thrown by a device when the run must end at once (the terminal was lost, or a signal asked the
// program to stop). It is not a fault: the trap never sees it, and main turns it into the exit
// status. It deliberately does not derive from std::exception.
struct ProgramExit {
  int status;
};

}  // namespace quorvel
