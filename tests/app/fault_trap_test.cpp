/*
 * Throws faults out of the display's present hook to check what the program makes of them: the
 * message on row 25, the return to the entry screen and the edits that survive. The fixture queues
 * a script up to the fault, its tests may add keys, and run.Run() plays it all. The RunProgram
 * tests build the devices themselves, to see what leaves the program.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "app/program.h"
#include "base/fault.h"
#include "console/program_exit.h"
#include "program/program_session.h"
#include "support/keys.h"
#include "support/screen_picture.h"

namespace quorvel {
namespace {

// 17 spaces, 45 characters of message and 17 more spaces make 79 columns, so column 80 is not part
// of the message.
const std::string kMessageRow =
    std::string(17, ' ') + "Printer needs attention, [ESC] to continue..." + std::string(17, ' ');

// A run in which the display fails once, at a moment the script chooses: field 2 is being edited
// with the X/Y labels, 7 places and "34" typed of "345", and keys are waiting in the buffer.
class FaultTrap : public ::testing::Test {
 protected:
  FaultTrap() {
    run.display.OnPresent([this](const Screen&, int count) {
      if (count != faultAt)
        return;
      // Something in column 80 of row 25, to show the handler leaves it alone.
      run.console.screen.MoveCursor(25, 80);
      run.console.screen.WriteText("#");
      atFault = run.console.screen;
      // These two are waiting when the message comes up; if they were not thrown away, the Esc
      // would dismiss it at once.
      run.keyboard.TypeAheadNow({Key::Esc(), Key::Char('x')});
      throw Fault("display lost");
    });
    run.keyboard.Press(Key::F(6)).Type("12").Press(Key::Enter()).Type("34");
    run.keyboard.Check([this] {
      run.state.places = 7;
      // The check runs in the wait after "34", whose screen has already been presented. The next
      // present follows the 5, so field 2 holds 345 when the fault comes.
      faultAt = run.display.presentCount() + 1;
    });
    run.keyboard.Type("5");
  }

  ProgramSession run;
  int faultAt = -1;
  Screen atFault;
};

TEST_F(FaultTrap, ShowsTheMessageOnRowTwentyFiveOverWhatTheScreenShowedAtTheFault) {
  run.keyboard.Check([this] {
    EXPECT_EQ(run.Shown().Row(25), kMessageRow + "#");
    EXPECT_EQ(ScreenPicture(run.Shown(), 1, 24), ScreenPicture(atFault, 1, 24));
    EXPECT_EQ(RowPicture(run.Shown(), 6),
              "              X1: 12                        Y1: 345_■■■■■■■■■■■■■■♦             |")
        << "the field being edited shows as it was when the fault came";
  });
  run.Run();
  ASSERT_TRUE(run.scriptEnded);
  // Discarded are the Esc and x from the hook; delivered are F6, 1, 2, Enter, 3, 4 and 5, none of
  // them to the message.
  EXPECT_EQ(run.keyboard.discarded().size(), 2u) << "keys typed ahead do not dismiss the message";
  EXPECT_EQ(run.keyboard.delivered().size(), 7u) << "the message waits for a key of its own";
}

// The q only dismisses the message: X1 still reads 12 and Y1 345. The fault came in field 2, but
// editing starts again in field 1.
TEST_F(FaultTrap, AnyKeyReturnsToTheEntryScreenWithEverythingButTheActiveFieldKept) {
  run.keyboard.Press(Key::Char('q'));
  run.Run();
  ASSERT_TRUE(run.scriptEnded);
  EXPECT_TRUE(ShowsPicture(run.Shown(), R"(
              X1: 12_■■■■■■■■■■■■■■■♦       Y1: 345                             |
                                                                                |
              X2:                           Y2:                                 |
                                                                                |
              X3:                           Y3:                                 |
)",
                           6));
  EXPECT_EQ(RowPicture(run.Shown(), 25),
            "   [F2] Clear  [F5] Clear all  [F6] N,E or X,Y  [F10] Calculate  [ESC] Quit     |");
  EXPECT_EQ(run.state.entries[2], "345") << "the edits made before the fault are kept";
  EXPECT_EQ(run.state.places, 7);
  EXPECT_EQ(run.state.xyMode, 1);
  EXPECT_EQ(run.state.activeField, 1);
  EXPECT_EQ(run.state.topRow, 6);
  EXPECT_EQ(run.state.leftCol, 15);
  EXPECT_EQ(run.state.rightCol, 45);
}

TEST(FaultTrapInARow, AnyNumberOfFaultsReturnEachTimeWithoutDeepeningTheStack) {
  constexpr int kFaults = 2000;
  ProgramSession run;
  int faults = 0;
  std::set<const void*> frames;
  // Every wait of the entry screen fails until enough faults have come; the handler's own wait
  // (the message on row 25) does not.
  run.display.OnPresent([&](const Screen& shown, int) {
    // The message must get through: a fault from its own present would leave the program instead
    // of returning to the entry screen.
    if (faults == kFaults || shown.Row(25).starts_with(kMessageRow))
      return;
    ++faults;
    // The hook's frame address stands for the depth of the stack. A handler that called the entry
    // screen again from inside itself would bring each fault in deeper, and the set would grow.
    frames.insert(__builtin_frame_address(0));
    throw Fault("printer not ready");
  });
  // One Space for each message. The entry screen's failing presents come before it reads a key, so
  // no Space lands in a field.
  for (int fault = 1; fault <= kFaults; ++fault)
    run.keyboard.Press(Key::Space());
  run.keyboard.Type("9").Press(Key::Esc());
  run.Run();
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(faults, kFaults);
  EXPECT_EQ(frames.size(), 1u) << "each fault arrives at the same depth of calls";
  EXPECT_EQ(run.state.entries[1], "9") << "the program works normally after the faults";
}

TEST(RunProgram, AFaultWhileTheMessageIsShownLeavesTheProgramWithItsReport) {
  RecordingDisplay display;
  ScriptedKeyboard keyboard;
  RecordingPrinterPort printerPort;
  FixedClock clock;
  Devices devices{display, keyboard, printerPort, clock};
  keyboard.Press({Key::Space(), Key::Space()});
  std::source_location where;
  display.OnPresent([&](const Screen&, int) {
    where = std::source_location::current();
    throw Fault("printer off line", where);
  });

  std::string report;
  try {
    RunProgram(devices);
    ADD_FAILURE() << "the second fault was caught";
  } catch (const Fault& fault) {
    report = FaultReport(fault);
  }
  EXPECT_EQ(display.presentCount(), 2);
  EXPECT_EQ(display.last().Row(25).substr(0, 79), kMessageRow)
      << "the second fault came while the message was being shown";
  // Both presents failed before their key was read, so the two Spaces are still in the script.
  EXPECT_EQ(keyboard.reads(), 0);
  EXPECT_EQ(report, "quorvel: fault: printer off line (at " + std::string(where.file_name()) + ":" +
                        std::to_string(where.line()) + ", " + where.function_name() + ")");
  EXPECT_NE(report.find("fault_trap_test.cpp:"), std::string::npos);
}

// 129 is 128 plus signal 1, the form in which HandleSignals reports a stop request.
TEST(RunProgram, LetsAProgramExitFromADevicePassWithoutTheTrap) {
  RecordingDisplay display;
  ScriptedKeyboard keyboard;
  RecordingPrinterPort printerPort;
  FixedClock clock;
  Devices devices{display, keyboard, printerPort, clock};
  keyboard.Type("1");
  keyboard.OnRead([](const KeyEvent&) { throw ProgramExit{129}; });
  try {
    RunProgram(devices);
    ADD_FAILURE() << "the run did not end";
  } catch (const ProgramExit& exit) {
    EXPECT_EQ(exit.status, 129);
  }
  EXPECT_EQ(display.last().Row(25).find("Printer"), std::string::npos);
}

}  // namespace
}  // namespace quorvel
