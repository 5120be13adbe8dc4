#include "app/fault_trap.h"

#include <string>

#include "app/main_loop.h"
#include "base/fault.h"
#include "console/center_text.h"
#include "console/console.h"
#include "screens/entry_screen.h"
#include "screens/sketch_panel.h"

namespace quorvel {
namespace {

// The trap's handler.
void PrinterFault(Session& session) {
  Screen& screen = session.console.screen;
  BlankScreenRow(screen, 25);
  CenterText(screen, "Printer needs attention, [ESC] to continue...", 25);
  // The reason stands beside the message, where the terminal has room for it.
  ShowSketch(session);
  // GetKey discards the keys typed while the report was printing, so only a key pressed in
  // answer to the message dismisses it.
  GetKey(session.console);
}

}  // namespace

int Restart(Session& session) {
  AppState& state = session.state;
  // Each fault ends one pass of this loop and the next pass starts afresh, so any number of
  // faults in a row leave the stack as it was.
  while (true) {
    state.topRow = 6;
    state.leftCol = 15;
    state.rightCol = 45;
    try {
      DrawEntryScreen(session);
      return MainLoop(session);
    } catch (const Fault&) {
      // Every fault is handled alike; the handler runs below, outside this handler, so that a
      // fault it raises is not caught here.
    }
    PrinterFault(session);
  }
}

}  // namespace quorvel
