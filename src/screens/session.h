#pragma once

#include "base/clock.h"
#include "screens/app_state.h"

namespace quorvel {

struct Console;
class PrinterChannel;

// What the procedures of one run work on, passed to each of them explicitly.
struct Session {
  AppState& state;
  Console& console;
  PrinterChannel& printer;
  Clock& clock;
  // Whether F10 has run: from then on the sketch beside the screen shows the solver's circle
  // while the entries are those it was solved for.
  bool calculated = false;
};

}  // namespace quorvel
