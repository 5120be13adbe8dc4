#pragma once

#include <string>

#include "base/clock.h"
#include "base/fault.h"
#include "base/printer_port.h"
#include "console/console.h"
#include "console/display.h"
#include "console/keyboard.h"
#include "editor/typed_comma.h"
#include "screens/app_state.h"
#include "screens/printer_channel.h"
#include "screens/session.h"

namespace quorvel {

// The devices one run of the program talks to.
struct Devices {
  Display& display;
  Keyboard& keyboard;
  PrinterPort& printerPort;
  Clock& clock;
  std::string printerName = {};  // as the user knows the printer, for where a report went
  // What a typed comma does: the decimal point where the user's locale writes decimals so.
  TypedComma typedComma = TypedComma::kIgnored;
};

// One run of the program over its devices: the one state, console and printer channel of the
// run, and the session that hands them to every procedure.
struct Program {
  explicit Program(Devices& devices);
  Program(const Program&) = delete;
  Program& operator=(const Program&) = delete;

  // Sets the defaults of a run (title, N/E labels, 4 places) and runs it until the user presses
  // Esc on the entry screen; returns the exit status (0). A Fault leaves it only when the trap
  // cannot take it (one raised while the trap's handler runs, or before the trap is armed); a
  // ProgramExit from a device passes through.
  int Run();

  AppState state;
  Console console;
  PrinterChannel printer;
  Session session;
};

// Exit status for a fault that the trap could not take (EX_SOFTWARE).
inline constexpr int kUncaughtFaultStatus = 70;

// Runs the calculator over the devices from start-up to its end, as Program::Run does.
int RunProgram(Devices& devices);

// The report of a fault that the trap could not take: its message and where it arose.
std::string FaultReport(const Fault& fault);

}  // namespace quorvel
