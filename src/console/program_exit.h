#pragma once

namespace quorvel {

// Thrown by a device when the run must end at once (the terminal was lost, or a signal asked the
// program to stop). It is not a fault: the trap never sees it, and main turns it into the exit
// status (or the signal). It deliberately does not derive from std::exception.
struct ProgramExit {
  int status;
  // The signal that asked the program to stop, or 0. Once the terminal is handed back, the program
  // ends by that signal itself, so that whoever started it learns it was interrupted.
  int signal = 0;
};

}  // namespace quorvel
