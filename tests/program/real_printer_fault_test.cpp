// Whole runs over a real printer port that fails: the message on the bottom row, the entries
// kept, and the reason kept for the end of the run.

#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "app/program.h"
#include "printer/cups_printer_port.h"
#include "printer/last_fault_port.h"
#include "printer/path_printer_port.h"
#include "printer/private_cupsd.h"
#include "support/fixed_clock.h"
#include "support/keys.h"
#include "support/recording_display.h"
#include "support/screen_picture.h"
#include "support/scripted_keyboard.h"

namespace quorvel {
namespace {

using std::chrono::milliseconds;

// Types the points (0, 0), (10, 0) and (0, 10), calculates and prints, expects the fault message
// on the bottom row, and after a key the entry screen with the points kept; the run ends with
// Esc. The reason of the fault is the one the port kept.
void ExpectAFaultInARun(PrinterPort& printer, const std::string& reason) {
  LastFaultPort port(printer);
  RecordingDisplay display;
  ScriptedKeyboard keyboard;
  FixedClock clock;
  Devices devices{display, keyboard, port, clock};
  keyboard.Press({Key::Enter(), Key::Enter()})
      .Type("10")
      .Press({Key::Enter(), Key::Enter(), Key::Enter()})
      .Type("10")
      .Press({Key::F(10), Key::F(7), Key::Space()})
      .Check([&display] {
        EXPECT_EQ(RowPicture(display.last(), 25).substr(17, 45),
                  "Printer needs attention, [ESC] to continue...");
      })
      .Press(Key::Space())
      .Check([&display] {
        EXPECT_NE(RowPicture(display.last(), 8).find("N2: 10"), std::string::npos)
            << RowPicture(display.last(), 8);
        EXPECT_NE(RowPicture(display.last(), 10).find("E3: 10"), std::string::npos)
            << RowPicture(display.last(), 10);
      })
      .Press(Key::Esc());
  EXPECT_EQ(RunProgram(devices), 0);
  EXPECT_TRUE(keyboard.finished());
  EXPECT_EQ(port.lastFault(), reason);
}

TEST(RealPrinterFault, AQueueThatIsNotThereShowsTheMessageAndKeepsTheEntries) {
  const PrivateCupsd cupsd;
  QUORVEL_REQUIRE_SCHEDULER(cupsd);
  // The printing system's library is loaded by the report, and reads where the scheduler is then.
  cupsd.PointThisProcessHere();
  CupsPrinterPort cups({PrinterChoice::Kind::kDestination, "nosuch"}, std::chrono::seconds(10));
  ExpectAFaultInARun(cups, "printer nosuch: no such destination");
}

TEST(RealPrinterFault, ADeviceThatIsFullShowsTheMessageAndKeepsTheEntries) {
  PathPrinterPort device("/dev/full", milliseconds(200));
  ExpectAFaultInARun(device, "printer /dev/full: No space left on device");
}

}  // namespace
}  // namespace quorvel
