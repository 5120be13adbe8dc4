#include "app/program.h"

#include <string>

#include "app/fault_trap.h"
#include "screens/entry_screen.h"

namespace quorvel {

Program::Program(Devices& devices)
    : console(devices.display, devices.keyboard),
      printer(devices.printerPort, devices.printerName),
      session{state, console, printer, devices.clock} {
  state.typedComma = devices.typedComma;
}

int Program::Run() {
  state.titleSuffix = "(v" QUORVEL_TITLE_VERSION ") ";
  // Set to X/Y so the toggle below lands on N/E, loading that set's labels on the way.
  state.xyMode = 1;
  ToggleLabels(state);
  state.places = 4;
  return Restart(session);
}

int RunProgram(Devices& devices) {
  return Program(devices).Run();
}

std::string FaultReport(const Fault& fault) {
  const SourceLocation& where = fault.Where();
  return "quorvel: fault: " + std::string(fault.what()) + " (at " + where.file_name() + ":" +
         std::to_string(where.line()) + ", " + where.function_name() + ")";
}

}  // namespace quorvel
