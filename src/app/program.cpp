#include "app/program.h"

#include <string>

#include "app/start_up.h"
#include "console/console.h"
#include "screens/app_state.h"
#include "screens/printer_channel.h"
#include "screens/session.h"

namespace quorvel {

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
