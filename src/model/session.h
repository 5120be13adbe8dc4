#pragma once

#include "model/app_state.h"
#include "model/clock.h"

namespace quorvel {

struct Console;
class PrinterChannel;

// What the procedures of one run work on, passed to each of them explicitly.
struct Session {
  AppState& state;
  Console& console;
  PrinterChannel& printer;
  Clock& clock;
};

}  // namespace quorvel
