#pragma once

#include <gtest/gtest.h>

#include <string>

#include "console/console.h"
#include "screens/app_state.h"
#include "screens/entry_screen.h"
#include "screens/printer_channel.h"
#include "screens/session.h"
#include "support/fixed_clock.h"
#include "support/recording_display.h"
#include "support/recording_printer_port.h"
#include "support/scripted_keyboard.h"

namespace quorvel {

// One run's worth of state and test devices, set up as start-up leaves them: the screen geometry,
// the N/E labels and 4 places.
class ResultsTest : public ::testing::Test {
 protected:
  ResultsTest() {
    state.topRow = 6;
    state.leftCol = 15;
    state.rightCol = 45;
    state.places = 4;
    state.xyMode = 1;
    ToggleLabels(state);
  }

  // The six entries, in field order.
  void Enter(const std::string& e1, const std::string& e2, const std::string& e3,
             const std::string& e4, const std::string& e5, const std::string& e6) {
    state.entries[1] = e1;
    state.entries[2] = e2;
    state.entries[3] = e3;
    state.entries[4] = e4;
    state.entries[5] = e5;
    state.entries[6] = e6;
  }

  // A solved circle, as the solver would leave it.
  void Solved(double centerA, double centerB, double radius) {
    state.centerA = centerA;
    state.centerB = centerB;
    state.radius = radius;
    state.noSolution = 0;
  }

  // What the user sees now.
  const Screen& shown() const { return display.last(); }

  AppState state;
  RecordingDisplay display;
  ScriptedKeyboard keyboard;
  Console console{display, keyboard};
  RecordingPrinterPort port;
  PrinterChannel printer{port};
  FixedClock clock;
  Session session{state, console, printer, clock};
};

// How many line ends, CR LF, the bytes hold.
inline int CountCrLf(const std::string& bytes) {
  int count = 0;
  for (std::size_t at = bytes.find("\r\n"); at != std::string::npos;
       at = bytes.find("\r\n", at + 2))
    ++count;
  return count;
}

// A screen row of blanks, as a picture line.
inline std::string BlankRowPicture() {
  return std::string(80, ' ') + "|";
}

}  // namespace quorvel
