#pragma once

#include <string>

#include "app/program.h"
#include "console/console.h"
#include "screens/app_state.h"
#include "screens/entry_screen.h"
#include "support/fixed_clock.h"
#include "support/recording_display.h"
#include "support/recording_printer_port.h"
#include "support/scripted_keyboard.h"

namespace quorvel {

// One run of the program from start-up over test devices, with its state open to inspection. The
// test writes the keyboard's script, then Run plays it until the program ends or waits for a key
// the script does not have.
struct ProgramSession {
  RecordingDisplay display;
  ScriptedKeyboard keyboard;
  RecordingPrinterPort printerPort;
  FixedClock clock;
  Devices devices{display, keyboard, printerPort, clock};
  Program program{devices};
  AppState& state = program.state;
  Console& console = program.console;
  int status = -1;           // the exit status, once the run has ended
  bool scriptEnded = false;  // the run was stopped waiting for a key the script did not have

  void Run() {
    try {
      status = program.Run();
    } catch (const ScriptEnded&) {
      scriptEnded = true;
    }
  }

  // The screen as the user last saw it.
  const Screen& Shown() const { return display.last(); }
};

// The field whose waiting marker the screen shows, or 0 when no field (or more than one) shows it.
inline int MarkedField(const Screen& screen, const AppState& state) {
  int marked = 0;
  for (int field = 1; field <= 6; ++field) {
    const EntryField place = FieldAt(state, field);
    if (screen.At(place.row, place.textCol + 18) == 4)
      marked = marked == 0 ? field : -1;
  }
  return marked < 0 ? 0 : marked;
}

}  // namespace quorvel
