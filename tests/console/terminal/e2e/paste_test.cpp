#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "quorvel_run.h"

namespace quorvel::e2e {
namespace {

// What a terminal sends for pasted text once the program has asked for bracketed paste.
std::string Pasted(std::string_view text) {
  // For pastes that arrive complete in one piece. Tests of stalled or split pastes write the
  // markers out by hand.
  return "\x1b[200~" + std::string(text) + "\x1b[201~";
}

// Row 25 holding a text centred as the program centres it: from column 40 - length div 2.
std::string Row25(std::string_view text) {
  // "[ESC] Continue..." has 17 characters, which gives 39 - 8 = 31 blanks before it and 32 after
  // it. The text must be ASCII, since bytes are counted as columns, and at most 79 long, or the
  // unsigned subtraction wraps.
  const std::size_t left = 39 - text.size() / 2;
  return std::string(left, ' ') + std::string(text) + std::string(80 - left - text.size(), ' ');
}

const std::string kKeyHelp =
    Row25("[F2] Clear  [F5] Clear all  [F6] N,E or X,Y  [F10] Calculate  [ESC] Quit");

class PasteTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(Shows(*session, kEntryScreen));
    // Pastes come bracketed only once the program has asked for it.
    ASSERT_TRUE(session->WaitFor(
        [&] { return session->Output().find("\x1b[?2004h") != std::string::npos; }));
  }

  std::unique_ptr<PtySession> session = StartQuorvel();
};

TEST_F(PasteTest, ASpreadsheetRowFillsTheSixFieldsAndF10Computes) {
  // Tabs and carriage returns both separate numbers, and the final one adds no seventh. The
  // returns must not act as Enter either: E3 is still the active field afterwards.
  session->Send(Pasted("10\t20\r30\t5\r7\t1\r"));
  EXPECT_TRUE(Shows(*session, R"(
              N1: 10                        E1: 20                              |
                                                                                |
              N2: 30                        E2: 5                               |
                                                                                |
              N3: 7                         E3: 1_■■■■■■■■■■■■■■■■♦             |
)",
                    6));
  session->Send(keys::kF10);
  EXPECT_TRUE(
      RowShows(*session, 16,
               "              Radius =  13.2075                                                 "));
}

TEST_F(PasteTest, APasteIntoField3FillsFromThereOnAndLeavesTheOthers) {
  ASSERT_TRUE(Press(*session, "8", 6, EntryRow({"N1", "8", true}, {"E1", ""})));
  ASSERT_TRUE(Press(*session, keys::kDown, 8, EntryRow({"N2", "", true}, {"E2", ""})));
  // A comma with a blank after it separates just once, so this makes four numbers for N2, E2, N3
  // and E3. N1 and E1 come before the active field and stay as they are.
  session->Send(Pasted("-1.5, 2;3 4"));
  EXPECT_TRUE(Shows(*session, R"(
              N1: 8                         E1:                                 |
                                                                                |
              N2: -1.5                      E2: 2                               |
                                                                                |
              N3: 3                         E3: 4_■■■■■■■■■■■■■■■■♦             |
)",
                    6));
}

TEST_F(PasteTest, ARefusedPasteChangesNothingAndItsNoticeGoesWithTheNextKey) {
  ASSERT_TRUE(Press(*session, "2", 6, EntryRow({"N1", "2", true}, {"E1", ""})));
  const std::string before = session->Picture(1, 24);
  // The 4 alone would be acceptable, yet it must not be filled in: one bad number refuses the
  // whole paste.
  session->Send(Pasted("4\t1.5e3"));
  ASSERT_TRUE(RowShows(*session, 25, Row25("Paste refused: \"1.5e3\" is not a plain number")));
  EXPECT_EQ(session->Picture(1, 24), before);
  // The key that takes the notice down is still typed, turning 2 into 25.
  ASSERT_TRUE(Press(*session, "5", 6, EntryRow({"N1", "25", true}, {"E1", ""})));
  EXPECT_TRUE(RowShows(*session, 25, kKeyHelp));
  // A number typed after the one already there would make a third.
  session->Send(Pasted("1"));
  EXPECT_TRUE(RowShows(*session, 25, Row25("Paste refused: N1 already holds \"25\"")));
  // More numbers than fields from the active one on.
  ASSERT_TRUE(Press(*session, keys::kRight, 6, EntryRow({"N1", "25"}, {"E1", "", true})));
  // From E1 on there are five fields: E1, N2, E2, N3 and E3.
  session->Send(Pasted("1 2 3 4 5 6"));
  EXPECT_TRUE(RowShows(*session, 25, Row25("Paste refused: 6 numbers for 5 fields")));
}

TEST_F(PasteTest, APasteOnTheResultsScreenDoesNothing) {
  session->Send(keys::kF10);
  ASSERT_TRUE(RowShows(*session, 25, Row25("[ESC] Continue...")));
  // Any key would leave this screen, so a return that got through from the paste would show as a
  // change.
  EXPECT_TRUE(ExpectUnchanged(*session, Pasted("5\r")));
  session->Send(keys::kEnter);
  EXPECT_TRUE(RowShows(*session, 25, kKeyHelp));
}

TEST_F(PasteTest, APasteWhoseEndNeverComesIsDroppedAfterASecond) {
  session->Send("\x1b[200~12\r");
  // Once the program waits with no deadline, the paste has been given up.
  ASSERT_TRUE(session->WaitWithoutDeadline());
  EXPECT_TRUE(Press(*session, "7", 6, EntryRow({"N1", "7", true}, {"E1", ""})));
}

TEST_F(PasteTest, AMebibytePasteIsRefusedWithoutHoldingIt) {
  const long before = session->PeakMemoryKiB();
  std::string huge;
  while (huge.size() < (1u << 20))
    huge += "1234.5\t";
  session->Send(Pasted(huge));
  ASSERT_TRUE(RowShows(*session, 25, Row25("Paste refused: too long for the fields")));
  EXPECT_TRUE(RowShows(*session, 6, EntryRow({"N1", "", true}, {"E1", ""})));
  EXPECT_LT(session->PeakMemoryKiB() - before, 512) << "KiB more at the peak";
}

TEST_F(PasteTest, KeysArrivingTogetherAreAllTaken) {
  // One read from a slow link: a whole number, then Enter and the next one.
  session->Send("5000005.123\r23");
  EXPECT_TRUE(Shows(*session, EntryRow({"N1", "5000005.123"}, {"E1", "23", true}) + "|", 6));
}

}  // namespace
}  // namespace quorvel::e2e
