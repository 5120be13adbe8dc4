#pragma once

#include <gtest/gtest.h>

#include <string>

#include "console/console.h"
#include "screens/app_state.h"
#include "screens/entry_screen.h"
#include "screens/printer_channel.h"
#include "screens/report.h"
#include "screens/session.h"
#include "support/fixed_clock.h"
#include "support/keys.h"
#include "support/recording_display.h"
#include "support/recording_printer_port.h"
#include "support/screen_picture.h"
#include "support/scripted_keyboard.h"

namespace quorvel {

// The report of the points (0, 0), (10, 0) and (0, 10) with the N/E labels and 4 places, at a
// fixed time, printed through any channel.
class SolvedReport {
 public:
  SolvedReport() {
    state_.xyMode = 1;
    ToggleLabels(state_);
    state_.places = 4;
    const char* const entries[] = {"0", "0", "10", "0", "0", "10"};
    for (int field = 1; field <= 6; ++field)
      state_.entries[field] = entries[field - 1];
    state_.centerA = 5;
    state_.centerB = 5;
    state_.radius = 7.0710678118654755;
  }

  // Prints the report through channel; a printer failure leaves as a Fault.
  void PrintOn(PrinterChannel& channel) {
    Session session{state_, console_, channel, clock_};
    PrintReport(session);
  }

  // The bytes of the report, as a printer that takes everything receives them.
  std::string Bytes() {
    RecordingPrinterPort port;
    PrinterChannel channel(port);
    PrintOn(channel);
    return port.bytes();
  }

 private:
  AppState state_;
  RecordingDisplay display_;
  ScriptedKeyboard keyboard_;
  Console console_{display_, keyboard_};
  FixedClock clock_{ClockReading{2024, 3, 9, 14, 5, 7, 0}};
};

// Types the points (0, 0), (10, 0) and (0, 10), then F10, F7 and a key at the printer prompt,
// and expects the fault message on the bottom row.
inline ScriptedKeyboard& PrintTheSolvedPointsAndFail(ScriptedKeyboard& keyboard,
                                                     RecordingDisplay& display) {
  return keyboard.Press({Key::Enter(), Key::Enter()})
      .Type("10")
      .Press({Key::Enter(), Key::Enter(), Key::Enter()})
      .Type("10")
      .Press({Key::F(10), Key::F(7), Key::Space()})
      .Check([&display] {
        EXPECT_EQ(RowPicture(display.last(), 25).substr(17, 45),
                  "Printer needs attention, [ESC] to continue...");
      });
}

}  // namespace quorvel
