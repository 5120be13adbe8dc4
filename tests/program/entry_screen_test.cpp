/*
 * Plays whole runs of the program over test devices and checks the entry screen and the main
 * loop's handling of its keys. A test first writes the keyboard's script, and nothing happens
 * until the run is started. The run then takes the keys one by one and stops at the first wait the
 * script cannot serve, or when Esc ends the program. Screen and state are read after that, while
 * Check steps placed in the script look at moments that later keys would overwrite. Fields 1 to 6
 * run in reading order through a grid of three rows and two columns.
 */
#include "screens/entry_screen.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/program.h"
#include "console/key_event.h"
#include "program/program_session.h"
#include "support/entry_screen_picture.h"
#include "support/keys.h"
#include "support/screen_picture.h"

namespace quorvel {
namespace {

// The script is empty, so the run stops at the very first wait for a key and what is checked is
// the untouched start-up state.
TEST(EntryScreen, StartsWithTheBannerPromptNorthEastLabelsEmptyFieldsAndKeyHelp) {
  ProgramSession run;
  run.Run();
  ASSERT_TRUE(run.scriptEnded);
  EXPECT_TRUE(ShowsPicture(run.Shown(), kEntryScreen));
  EXPECT_EQ(run.state.activeField, 1);
  EXPECT_EQ(run.state.places, 4);
  EXPECT_EQ(run.state.xyMode, 0);
  EXPECT_EQ(run.state.labels[4], "N4:");
  EXPECT_EQ(run.state.labels[8], "E4:");
}

// Each pair of a key and a starting field gets a session of its own, so one move cannot influence
// the next.
TEST(MainLoop, MovesWithinTheGridAndIgnoresAMoveThatWouldLeaveIt) {
  struct Move {
    const char* name;
    KeyEvent key;
    std::vector<int> after;  // the field made active, from fields 1 to 6
  };
  // Odd fields are the left column and even ones the right, so Up and Down change the field by 2
  // and Left and Right by 1. A move off the grid stays put: Down from 5 gives 5, Right from 2
  // gives 2. Enter alone wraps, from 6 to 1.
  const Move moves[] = {
      {"Up", Key::Up(), {1, 2, 1, 2, 3, 4}},
      {"Down", Key::Down(), {3, 4, 5, 6, 5, 6}},
      {"Left", Key::Left(), {1, 1, 3, 3, 5, 5}},
      {"Right", Key::Right(), {2, 2, 4, 4, 6, 6}},
      {"Enter", Key::Enter(), {2, 3, 4, 5, 6, 1}},
      {"keypad 2 with Num Lock off", Key::KeypadNumLockOff('2'), {3, 4, 5, 6, 5, 6}},
  };
  for (const Move& move : moves) {
    for (int from = 1; from <= 6; ++from) {
      SCOPED_TRACE(testing::Message() << move.name << " from field " << from);
      ProgramSession run;
      // A run starts in field 1, so from - 1 Enters reach the starting field; from = 4 takes
      // three. This leans on the Enter row of the table being right.
      for (int step = 1; step < from; ++step)
        run.keyboard.Press(Key::Enter());
      run.keyboard.Press(move.key);
      run.Run();
      ASSERT_TRUE(run.scriptEnded);
      // Fields count from 1 and the vector from 0, hence the - 1.
      const int expected = move.after[static_cast<std::size_t>(from - 1)];
      EXPECT_EQ(run.state.activeField, expected);
      // The state and the drawn marker are checked separately. MarkedField gives 0 when no field
      // or several fields carry the marker, so a marker left behind in the old field fails here
      // too.
      EXPECT_EQ(MarkedField(run.Shown(), run.state), expected);
    }
  }
}

TEST(MainLoop, SixEntersWalkAllFieldsInReadingOrderAndComeBackToTheFirst) {
  ProgramSession run;
  std::vector<int> visited;
  // The callback sees the active field before the key just read has moved it, so the list begins
  // with 1, and the return to field 1 after the sixth Enter has to be checked on its own.
  run.keyboard.OnRead([&](const KeyEvent&) { visited.push_back(run.state.activeField); });
  run.keyboard.Press(
      {Key::Enter(), Key::Enter(), Key::Enter(), Key::Enter(), Key::Enter(), Key::Enter()});
  run.Run();
  EXPECT_EQ(visited, (std::vector<int>{1, 2, 3, 4, 5, 6}));
  EXPECT_EQ(run.state.activeField, 1);
  EXPECT_EQ(MarkedField(run.Shown(), run.state), 1);
  EXPECT_EQ(run.state.entries[2], "0") << "a field left empty is handed back as 0";
}

TEST(MainLoop, F6SwitchesTheLabelsKeepingTheEntriesAndASecondF6SwitchesBack) {
  // Field 5 is the one being edited at the F6, so it is handed back as 0.
  ProgramSession run;
  // 12.5 goes to field 1, -3 to field 2 and 7 to field 3; Down then moves from 3 to 5. Fields 4
  // and 6 are never visited and so stay empty instead of becoming 0.
  run.keyboard.Type("12.5").Press(Key::Enter()).Type("-3").Press(Key::Enter()).Type("7");
  run.keyboard.Press(Key::Down()).Press(Key::F(6)).Check([&] {
    EXPECT_TRUE(ShowsPicture(run.Shown(), R"(
              X1: 12.5_■■■■■■■■■■■■■♦       Y1: -3                              |
                                                                                |
              X2: 7                         Y2:                                 |
                                                                                |
              X3: 0                         Y3:                                 |
)",
                             6));
    EXPECT_EQ(run.state.activeField, 1);
    // Labels 4 and 8 belong to the centre on the results screen. The entry rows pictured above do
    // not contain them, so they are checked in the state.
    EXPECT_EQ(run.state.labels[4], "X4:");
    EXPECT_EQ(run.state.labels[8], "Y4:");
  });
  run.keyboard.Press(Key::F(6));
  run.Run();
  EXPECT_TRUE(ShowsPicture(run.Shown(), R"(
              N1: 12.5_■■■■■■■■■■■■■♦       E1: -3                              |
                                                                                |
              N2: 7                         E2:                                 |
                                                                                |
              N3: 0                         E3:                                 |
)",
                           6));
  EXPECT_EQ(run.state.activeField, 1);
  EXPECT_EQ(run.state.labels[4], "N4:");
}

TEST(MainLoop, F5EmptiesEveryFieldKeepsTheLabelSetAndMakesFieldOneActive) {
  ProgramSession run;
  // Switching to X and Y first makes the labels differ from those at start-up, so an F5 that reset
  // them would be noticed.
  run.keyboard.Press(Key::F(6));
  for (const char* entry : {"1", "2", "3", "4", "5", "6"})
    run.keyboard.Type(entry).Press(Key::Enter());
  // The sixth Enter has wrapped to field 1. Right moves on to field 2, so that F5 has to bring
  // field 1 back.
  run.keyboard.Press({Key::Right(), Key::F(5)});
  run.Run();
  EXPECT_TRUE(ShowsPicture(run.Shown(), R"(
              X1: _■■■■■■■■■■■■■■■■■♦       Y1:                                 |
                                                                                |
              X2:                           Y2:                                 |
                                                                                |
              X3:                           Y3:                                 |
)",
                           6));
  EXPECT_EQ(run.state.activeField, 1);
  for (int field = 1; field <= 6; ++field)
    EXPECT_EQ(run.state.entries[field], "") << "field " << field;
}

TEST(MainLoop, F10CalculatesAndThenRedrawsTheEntryScreenWithTheEntriesAndFieldOneActive) {
  ProgramSession run;
  for (const char* entry : {"0", "0", "10", "0", "0"})
    run.keyboard.Type(entry).Press(Key::Enter());
  // The sixth entry is ended by F10 itself. The points (0, 0), (10, 0) and (0, 10) have their
  // centre at (5, 5).
  run.keyboard.Type("10").Press(Key::F(10)).Check([&] {
    EXPECT_NE(RowPicture(run.Shown(), 12).find("Center of circle is at:"), std::string::npos);
  });
  run.keyboard.Press(Key::Char('x'));
  run.Run();
  ASSERT_TRUE(run.scriptEnded);
  // The picture covers rows 6 to 18, so it also proves that the results text, seen on row 12 a
  // moment before, is gone. Field 1 was typed as 0 but is shown empty now that it is active, while
  // the 0 in field 2 is shown.
  EXPECT_TRUE(ShowsPicture(run.Shown(), R"(
              N1: _■■■■■■■■■■■■■■■■■♦       E1: 0                               |
                                                                                |
              N2: 10                        E2: 0                               |
                                                                                |
              N3: 0                         E3: 10                              |
                                                                                |
                                                                                |
                                                                                |
                                                                                |
                                                                                |
                                                                                |
                                                                                |
                                                                                |
)",
                           6));
  EXPECT_EQ(RowPicture(run.Shown(), 25),
            "   [F2] Clear  [F5] Clear all  [F6] N,E or X,Y  [F10] Calculate  [ESC] Quit     |");
  EXPECT_EQ(run.state.activeField, 1);
  EXPECT_EQ(run.state.centerA, 5);
  EXPECT_EQ(run.state.centerB, 5);
}

// Had any of these keys got through, the 9 would spoil the entry, Enter would leave the field or
// Esc would end the run. Only 1, 2, F6 and 3 are delivered, and both batches of three are
// discarded. The 3 lands behind 12 because F6 leaves field 1 open with its text.
TEST(MainLoop, KeysTypedAheadWhileTheProgramIsBusyAreNeverDelivered) {
  ProgramSession run;
  const std::vector<KeyEvent> ahead = {Key::Char('9'), Key::Enter(), Key::Esc()};
  run.keyboard.Type("1").TypeAhead(ahead).Type("2").Press(Key::F(6)).TypeAhead(ahead);
  run.keyboard.Type("3");
  run.Run();
  ASSERT_TRUE(run.scriptEnded);
  EXPECT_EQ(run.state.entries[1], "123");
  EXPECT_EQ(run.state.xyMode, 1);
  EXPECT_EQ(run.keyboard.discarded().size(), 2 * ahead.size());
  EXPECT_EQ(run.keyboard.delivered().size(), 4u);
}

TEST(MainLoop, APasteFillsTheFieldsFromTheActiveOneAndLeavesTheLastOneOpen) {
  ProgramSession run;
  // Right and Down lead from field 1 by way of 2 to 4, so the three numbers fill fields 4, 5 and
  // 6. The line break after the 7 does not end field 6, which is why the typed 1 makes it 71.
  run.keyboard.Press({Key::Right(), Key::Down(), PasteEvent("-0,.5\r\n7\r\n")}).Type("1");
  run.Run();
  ASSERT_TRUE(run.scriptEnded);
  // Each number ended by Enter as typing it would be; the last one still being edited.
  EXPECT_EQ(run.state.entries[4], "0");
  EXPECT_EQ(run.state.entries[5], ".5");
  EXPECT_EQ(run.state.entries[6], "71");
  EXPECT_EQ(run.state.activeField, 6);
  EXPECT_EQ(MarkedField(run.Shown(), run.state), 6);
  EXPECT_EQ(RowPicture(run.Shown(), 10),
            "              N3: .5                        E3: 71_■■■■■■■■■■■■■■■♦             |");
}

TEST(MainLoop, ARefusedPasteChangesNoEntryAndItsNoticeGivesWayToTheKeyHelpAtTheNextKey) {
  ProgramSession run;
  std::string bottomRowAtKey;
  // The 5 would be acceptable by itself, but the +7 refuses the paste as a whole: field 1 keeps
  // its 4, and the next key makes it 42. The notice is copied here because that key replaces it.
  run.keyboard.Type("4").Press(PasteEvent("5\t+7")).Check([&] {
    bottomRowAtKey = RowPicture(run.Shown(), 25);
  });
  run.keyboard.Type("2");
  run.Run();
  ASSERT_TRUE(run.scriptEnded);
  EXPECT_EQ(bottomRowAtKey,
            "                   Paste refused: \"+7\" is not a plain number                    |");
  EXPECT_EQ(run.state.entries[1], "42");
  EXPECT_EQ(run.state.entries[2], "");
  EXPECT_EQ(RowPicture(run.Shown(), 25),
            "   [F2] Clear  [F5] Clear all  [F6] N,E or X,Y  [F10] Calculate  [ESC] Quit     |");
}

TEST(RunProgram, EscClearsTheScreenShowsItAndReturnsZeroFromAnyField) {
  for (int field : {1, 5}) {
    SCOPED_TRACE(field);
    RecordingDisplay display;
    ScriptedKeyboard keyboard;
    RecordingPrinterPort printerPort;
    FixedClock clock;
    // RunProgram is given only the devices and exposes no state, so this test judges by the exit
    // status and by what the devices recorded.
    Devices devices{display, keyboard, printerPort, clock};
    keyboard.Type("42");
    for (int step = 1; step < field; ++step)
      keyboard.Press(Key::Enter());
    keyboard.Press(Key::Esc());
    EXPECT_EQ(RunProgram(devices), 0);
    EXPECT_TRUE(keyboard.finished());
    EXPECT_EQ(display.last(), Screen()) << ScreenPicture(display.last());
    EXPECT_EQ(display.presentCount(), keyboard.reads() + 1)
        << "every wait shows the screen, and the cleared screen is shown at the end";
    EXPECT_TRUE(printerPort.bytes().empty());
  }
}

}  // namespace
}  // namespace quorvel
