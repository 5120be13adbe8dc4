#include "app/program.h"

#include <string>

#include "app/fault_trap.h"
#include "console/console.h"
#include "screens/app_state.h"
#include "screens/entry_screen.h"
#include "screens/printer_channel.h"
#include "screens/session.h"

namespace quorvel {

int ProgramStart(Session& session) {
  AppState& state = session.state;
  state.titleSuffix = "(v" QUORVEL_TITLE_VERSION ") ";
  // Set to X/Y so the toggle below lands on N/E, loading that set's labels on the way.
  state.xyMode = 1;
  ToggleLabels(state);
  state.places = 4;
  return Restart(session);
}

// Builds the one state, console, printer channel and session of a run, and runs it.
int RunProgram(Devices& devices) {
  AppState state;
  Console console(devices.display, devices.keyboard);
  PrinterChannel printer(devices.printerPort, devices.printerName);
  Session session{state, console, printer, devices.clock};
  return ProgramStart(session);
}

// One line naming a fault the trap could not take and where it arose.
std::string FaultReport(const Fault& fault) {
  const SourceLocation& where = fault.Where();
  return "quorvel: fault: " + std::string(fault.what()) + " (at " + where.file_name() + ":" +
         std::to_string(where.line()) + ", " + where.function_name() + ")";
}

}  // namespace quorvel
