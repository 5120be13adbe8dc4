#pragma once

#include <string>

#include "base/clock.h"
#include "base/fault.h"
#include "base/printer_port.h"
#include "console/display.h"
#include "console/keyboard.h"
#include "screens/session.h"

namespace quorvel {

// The devices one run of the program talks to.
struct Devices {
  Display& display;
  Keyboard& keyboard;
  PrinterPort& printerPort;
  Clock& clock;
  std::string printerName = {};  // as the user knows the printer, for where a report went
};

// Exit status for a fault that the trap could not take (EX_SOFTWARE).
inline constexpr int kUncaughtFaultStatus = 70;

// Sets the defaults of a run (title, N/E labels, 4 places) and enters the restart point; returns
// the exit status when the user ends the run.
int ProgramStart(Session& session);

// Runs the calculator from start-up until the user presses Esc on the entry screen, and returns
// the exit status (0). A Fault leaves it only when the trap cannot take it (one raised while the
// trap's handler runs, or before the trap is armed); a ProgramExit from a device passes through.
int RunProgram(Devices& devices);

// The report of a fault that the trap could not take: its message and where it arose.
std::string FaultReport(const Fault& fault);

}  // namespace quorvel
