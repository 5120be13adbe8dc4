// Whole sessions in which the printer fails while the report is printing.

#include <gtest/gtest.h>

#include <string>

#include "app/program.h"
#include "screens/results_fixture.h"
#include "support/fixed_clock.h"
#include "support/keys.h"
#include "support/recording_display.h"
#include "support/recording_printer_port.h"
#include "support/screen_picture.h"
#include "support/scripted_keyboard.h"

namespace quorvel {
namespace {

const std::string kMessageRow =
    "                 Printer needs attention, [ESC] to continue...                  |";
const std::string kEntryKeyHelpRow =
    "   [F2] Clear  [F5] Clear all  [F6] N,E or X,Y  [F10] Calculate  [ESC] Quit     |";
// Field 1 being edited (caret, fill and the waiting diamond) beside the ended field 2.
const std::string kFieldOneActiveRow =
    "              X1: 1_■■■■■■■■■■■■■■■■♦       Y1: 1                               |";

// One run of the program with test devices, and the steps of its script.
struct PrintSession {
  PrintSession() {
    // Keeps the screen as it stood when the report began, to compare the fault message with.
    display.OnPresent([this](const Screen& shown, int) {
      if (RowPicture(shown, 25).find("Printing...") != std::string::npos)
        whenPrinting = shown;
    });
  }

  // Types the points (1, 1), (11, 1) and (1, 11) into fields 1 to 6 and calculates: the centre
  // is (6, 6).
  void EnterPointsAndCalculate() {
    keyboard.Type("1").Press(Key::Enter()).Type("1").Press(Key::Enter());
    keyboard.Type("11").Press(Key::Enter()).Type("1").Press(Key::Enter());
    keyboard.Type("1").Press(Key::Enter()).Type("11").Press(Key::F(10));
  }

  // F7 on the results screen, then a key at the printer prompt.
  void Print() { keyboard.Press({Key::F(7), Key::Space()}); }

  // The fault message stands on row 25 over what the screen showed while printing.
  void ExpectFaultMessage() {
    keyboard.Check([this] {
      EXPECT_EQ(RowPicture(shown(), 25), kMessageRow);
      EXPECT_EQ(ScreenPicture(shown(), 1, 24), ScreenPicture(whenPrinting, 1, 24))
          << "rows 1 to 24 stay as the fault left them";
      EXPECT_NE(RowPicture(shown(), 14).find("N4:  6 "), std::string::npos)
          << "the results were showing";
    });
  }

  // The entry screen is back with field 1 being edited.
  void ExpectEntryScreen() {
    keyboard.Check([this] {
      EXPECT_EQ(RowPicture(shown(), 25), kEntryKeyHelpRow);
      EXPECT_NE(RowPicture(shown(), 6).find("1_■"), std::string::npos) << "field 1 is active";
    });
  }

  const Screen& shown() const { return display.last(); }

  int Run() { return RunProgram(devices); }

  RecordingDisplay display;
  ScriptedKeyboard keyboard;
  RecordingPrinterPort port;
  FixedClock clock{ClockReading{2024, 5, 17, 14, 30, 0, 0}};
  Devices devices{display, keyboard, port, clock};
  Screen whenPrinting;
};

TEST(PrintFault, AnAbsentPrinterShowsTheMessageAndAnyLaterKeyReturnsToTheEntriesKept) {
  PrintSession s;
  s.EnterPointsAndCalculate();
  s.Print();
  s.ExpectFaultMessage();
  s.keyboard.Press(Key::Char('q'));
  s.ExpectEntryScreen();
  s.keyboard.Press(Key::Esc());
  s.port.FailAtOpen();

  EXPECT_EQ(s.Run(), 0);
  EXPECT_TRUE(s.keyboard.finished());
  EXPECT_EQ(s.port.openAttempts(), 1);
  EXPECT_EQ(s.port.bytes(), "");
}

TEST(PrintFault, LabelsAndPlacesSurviveTheFaultAndKeysTypedAheadDoNotDismissIt) {
  PrintSession s;
  s.keyboard.Press(Key::F(6));
  s.EnterPointsAndCalculate();
  s.keyboard.Press({Key::F(3), Key::Char('2'), Key::Enter()});
  s.Print();
  // Typed while the printer was busy: thrown away before the message waits for its key.
  s.keyboard.TypeAhead({Key::Esc(), Key::Enter(), Key::Char('x')});
  s.keyboard.Check([&s] { EXPECT_EQ(RowPicture(s.shown(), 25), kMessageRow); });
  s.keyboard.Press(Key::Space());
  s.keyboard.Check([&s] { EXPECT_EQ(RowPicture(s.shown(), 6), kFieldOneActiveRow); });
  s.keyboard.Press(Key::F(10));
  s.keyboard.Check([&s] {
    EXPECT_EQ(RowPicture(s.shown(), 14),
              "              X4:  6                        Y4:  6                              |");
    EXPECT_EQ(RowPicture(s.shown(), 23),
              "                        Output is rounded to 2 places.                          |");
  });
  s.keyboard.Press({Key::Esc(), Key::Esc()});
  s.port.FailAtOpen();

  EXPECT_EQ(s.Run(), 0);
  EXPECT_TRUE(s.keyboard.finished());
  EXPECT_EQ(s.keyboard.discarded().size(), 3u);
}

TEST(PrintFault, AFailureMidReportKeepsTheBytesBeforeItAndTheNextReportStartsAtLineOne) {
  for (int failingByte : {1, 2, 150}) {
    SCOPED_TRACE(failingByte);
    PrintSession s;
    s.EnterPointsAndCalculate();
    s.Print();
    s.keyboard.Press(Key::Space());
    s.keyboard.Press(Key::F(10));
    s.Print();
    s.keyboard.Press(Key::Esc());
    s.port.FailAtByte(failingByte);

    EXPECT_EQ(s.Run(), 0);
    EXPECT_TRUE(s.keyboard.finished());
    const std::string& bytes = s.port.bytes();
    const std::size_t kept = static_cast<std::size_t>(failingByte - 1);
    ASSERT_GE(bytes.size(), kept);
    const std::string complete = bytes.substr(kept);
    EXPECT_EQ(CountCrLf(complete), 22);
    EXPECT_EQ(complete.substr(0, 4), "\r\n\r\n");
    EXPECT_EQ(complete.substr(0, kept), bytes.substr(0, kept))
        << "what the printer took is the start of the report, and nothing after the failure";
  }
}

TEST(PrintFault, FaultsInARowEachReturnToTheEntryScreenAndPrintingThenWorks) {
  PrintSession s;
  s.EnterPointsAndCalculate();
  for (int fault = 1; fault <= 3; ++fault) {
    s.Print();
    s.ExpectFaultMessage();
    s.keyboard.Press(Key::Space());
    s.ExpectEntryScreen();
    s.keyboard.Press(Key::F(10));
  }
  s.keyboard.Check([&s] { s.port.Recover(); });
  s.Print();
  s.ExpectEntryScreen();
  s.keyboard.Press(Key::Esc());
  s.port.FailFromByte(30);

  EXPECT_EQ(s.Run(), 0);
  EXPECT_TRUE(s.keyboard.finished());
  const std::string& bytes = s.port.bytes();
  // The first report stopped before its 30th byte; the next two sent nothing before failing.
  EXPECT_EQ(CountCrLf(bytes.substr(29)), 22);
  EXPECT_EQ(bytes.substr(29, 4), "\r\n\r\n");
  EXPECT_EQ(s.port.opens(), 1);
}

}  // namespace
}  // namespace quorvel
