/*
 * Runs the program on a pseudo-terminal and checks what a bracketed paste does to its six number
 * fields and to the screens that take no paste. The fixture waits until the program has asked for
 * bracketed paste; a test then sends raw bytes or a Pasted text and waits for rows of the screen.
 * Fields are read from rows 6, 8 and 10, key help and notices from row 25. The cases expect a
 * paste to fill fields at its end marker or to change none of them.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <string_view>

#include "quorvel_run.h"

namespace quorvel::e2e {
namespace {

// What a terminal sends for pasted text once the program has asked for bracketed paste.
std::string Pasted(std::string_view text) {
  return "\x1b[200~" + std::string(text) + "\x1b[201~";
}

// Row 25 holding a text centred as the program centres it: from column 40 - length div 2.
std::string Row25(std::string_view text) {
  // "[ESC] Continue..." has 17 characters, so 31 spaces go before it and 32 after. The arithmetic
  // is unsigned and counts bytes, so the text must be ASCII of at most 79 characters: 80 would
  // take left below zero and wrap it.
  const std::size_t left = 39 - text.size() / 2;
  return std::string(left, ' ') + std::string(text) + std::string(80 - left - text.size(), ' ');
}

const std::string kKeyHelp =
    Row25("[F2] Clear  [F5] Clear all  [F6] N,E or X,Y  [F10] Calculate  [ESC] Quit");
const std::string kIncomplete = Row25("Paste incomplete: waiting for the rest; [ESC] to give up");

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
  // Tabs and carriage returns both separate numbers, which go in the order N1, E1, N2, E2, N3, E3.
  // The last return has no number after it and adds none; E3 stays the active field.
  session->Send(Pasted("10\t20\r30\t5\r7\t1\r"));
  EXPECT_TRUE(Shows(*session, R"(
              N1: 10                        E1: 20                              |
                                                                                |
              N2: 30                        E2: 5                               |
                                                                                |
              N3: 7                         E3: 1_■■■■■■■■■■■■■■■■♦             |
)",
                    6));
  // The radius is that of the circle through (10,20), (30,5) and (7,1): the sides are 25,
  // sqrt(545) and sqrt(370), the area 212.5, and the product of the sides over 4 x 212.5 is
  // 13.2075.
  session->Send(keys::kF10);
  EXPECT_TRUE(
      RowShows(*session, 16,
               "              Radius =  13.2075                                                 "));
}

TEST_F(PasteTest, APasteIntoField3FillsFromThereOnAndLeavesTheOthers) {
  ASSERT_TRUE(Press(*session, "8", 6, EntryRow({"N1", "8", true}, {"E1", ""})));
  ASSERT_TRUE(Press(*session, keys::kDown, 8, EntryRow({"N2", "", true}, {"E2", ""})));
  // A comma with a space, a semicolon and a space each count as one separator, so four numbers
  // fill N2, E2, N3 and E3.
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
  // The 4 is a plain number, but 1.5e3 beside it is enough to refuse the paste. N1 also holds a
  // number already, and the notice is still about the malformed one.
  session->Send(Pasted("4\t1.5e3"));
  ASSERT_TRUE(RowShows(*session, 25, Row25("Paste refused: \"1.5e3\" is not a plain number")));
  EXPECT_EQ(session->Picture(1, 24), before);
  ASSERT_TRUE(Press(*session, "5", 6, EntryRow({"N1", "25", true}, {"E1", ""})));
  EXPECT_TRUE(RowShows(*session, 25, kKeyHelp));
  // A number typed after the one already there would make a third.
  session->Send(Pasted("1"));
  EXPECT_TRUE(RowShows(*session, 25, Row25("Paste refused: N1 already holds \"25\"")));
  // More numbers than fields from the active one on.
  ASSERT_TRUE(Press(*session, keys::kRight, 6, EntryRow({"N1", "25"}, {"E1", "", true})));
  session->Send(Pasted("1 2 3 4 5 6"));
  EXPECT_TRUE(RowShows(*session, 25, Row25("Paste refused: 6 numbers for 5 fields")));
}

TEST_F(PasteTest, APasteOnTheResultsScreenDoesNothing) {
  session->Send(keys::kF10);
  ASSERT_TRUE(RowShows(*session, 25, Row25("[ESC] Continue...")));
  // The paste ends in a carriage return, which as Enter would leave this screen; the Enter sent
  // below shows that it does.
  EXPECT_TRUE(ExpectUnchanged(*session, Pasted("5\r")));
  session->Send(keys::kEnter);
  EXPECT_TRUE(RowShows(*session, 25, kKeyHelp));
}

TEST_F(PasteTest, APasteThatStallsKeepsWaitingForItsEndAndThenFillsTheFields) {
  // The stall of a second is the input: the notice shows once it has passed.
  session->Send("\x1b[200~10\r20\r");
  ASSERT_TRUE(RowShows(*session, 25, kIncomplete));
  // The two numbers already received are not in the fields: they wait for the end marker.
  EXPECT_TRUE(RowShows(*session, 6, EntryRow({"N1", "", true}, {"E1", ""})));
  session->Send("30\r5\r7\r1\x1b[201~");
  EXPECT_TRUE(Shows(*session, R"(
              N1: 10                        E1: 20                              |
                                                                                |
              N2: 30                        E2: 5                               |
                                                                                |
              N3: 7                         E3: 1_■■■■■■■■■■■■■■■■♦             |
)",
                    6));
  EXPECT_TRUE(RowShows(*session, 25, kKeyHelp));
}

TEST_F(PasteTest, AStalledPasteIntoAFieldThatHoldsANumberIsRefusedWhole) {
  ASSERT_TRUE(Press(*session, "12", 6, EntryRow({"N1", "12", true}, {"E1", ""})));
  session->Send("\x1b[200~34");
  ASSERT_TRUE(RowShows(*session, 25, kIncomplete));
  // The 5 continues the 34 from before the stall. The refusal comes with the end marker, and
  // neither part is typed after the 12.
  session->Send("5\x1b[201~");
  EXPECT_TRUE(RowShows(*session, 25, Row25("Paste refused: N1 already holds \"12\"")));
  EXPECT_TRUE(RowShows(*session, 6, EntryRow({"N1", "12", true}, {"E1", ""})));
}

TEST_F(PasteTest, MarkersSplitAcrossReadsAndPausesAreStillMarkers) {
  // Past the Esc timeout: the program holds what may still become the start marker, with no
  // deadline of its own.
  session->Send("\x1b[20");
  ASSERT_TRUE(session->WaitWithoutDeadline());
  // Completes the start marker and breaks off inside the end marker; waiting for the program to go
  // idle puts the last two bytes in a later read.
  session->Send("0~10\t20\t30\x1b[20");
  ASSERT_TRUE(session->WaitIdle());
  session->Send("1~");
  EXPECT_TRUE(RowShows(*session, 6, EntryRow({"N1", "10"}, {"E1", "20"})));
  EXPECT_TRUE(RowShows(*session, 8, EntryRow({"N2", "30", true}, {"E2", ""})));
  // An ESC that may begin the end marker is held through a stall as well.
  ASSERT_TRUE(Press(*session, keys::kDown, 10, EntryRow({"N3", "", true}, {"E3", ""})));
  // This ESC is sent with the paste and followed by the rest of an end marker. In the next test an
  // ESC sent after the notice, with nothing behind it, gives the paste up.
  session->Send("\x1b[200~4\t5\x1b");
  ASSERT_TRUE(RowShows(*session, 25, kIncomplete));
  session->Send("[201~");
  EXPECT_TRUE(RowShows(*session, 10, EntryRow({"N3", "4"}, {"E3", "5", true})));
  EXPECT_TRUE(RowShows(*session, 25, kKeyHelp));
}

TEST_F(PasteTest, EscGivesUpAStalledPasteAndDoesNothingElse) {
  session->Send("\x1b[200~12\r");
  ASSERT_TRUE(RowShows(*session, 25, kIncomplete));
  ASSERT_TRUE(Press(*session, keys::kEsc, 25, kKeyHelp));
  // A 7 alone in N1 shows that the 12 was dropped and that the ESC did not quit the program.
  EXPECT_TRUE(Press(*session, "7", 6, EntryRow({"N1", "7", true}, {"E1", ""})));
}

TEST(PasteOnAKittyTerminalTest, ItsEscReportGivesUpAStalledPaste) {
  PtySession::Options options;
  options.answers = PtySession::Options::Answers::kKeyboardProtocol;
  auto session = StartQuorvel(options);
  ASSERT_TRUE(Shows(*session, kEntryScreen));
  // ESC [>1u is the program switching on the kitty keyboard protocol. From then on the terminal
  // reports the Esc key as ESC [27u, 27 being its code, instead of a lone ESC byte.
  ASSERT_TRUE(
      session->WaitFor([&] { return session->Output().find("\x1b[>1u") != std::string::npos; }));
  session->Send("\x1b[200~12");
  ASSERT_TRUE(RowShows(*session, 25, kIncomplete));
  ASSERT_TRUE(Press(*session, "\x1b[27u", 25, kKeyHelp));
  EXPECT_TRUE(Press(*session, "7", 6, EntryRow({"N1", "7", true}, {"E1", ""})));
}

TEST_F(PasteTest, EscTakesDownARefusedPastesNoticeAndQuitsOnlyAfterThat) {
  ASSERT_TRUE(Press(*session, "2", 6, EntryRow({"N1", "2", true}, {"E1", ""})));
  session->Send(Pasted("4\t1.5e3"));
  ASSERT_TRUE(RowShows(*session, 25, Row25("Paste refused: \"1.5e3\" is not a plain number")));
  ASSERT_TRUE(Press(*session, keys::kEsc, 25, kKeyHelp));
  EXPECT_TRUE(RowShows(*session, 6, EntryRow({"N1", "2", true}, {"E1", ""})));
  session->Send(keys::kEsc);
  EXPECT_TRUE(ExitsWith(*session, 0));
}

// A paste that stalls on a screen that takes no pastes: the notice stands while it waits, and
// neither the paste nor its tail acts as a key there.
class StalledPasteElsewhereTest : public ::testing::TestWithParam<const char*> {};

TEST_P(StalledPasteElsewhereTest, NeitherThePasteNorItsTailActs) {
  const std::string printer =
      ::testing::TempDir() + "quorvel-stalled-paste-" + std::to_string(::getpid()) + ".prn";
  std::remove(printer.c_str());
  PtySession::Options options;
  options.env = {"QUORVEL_PRINTER=" + printer};
  auto session = StartQuorvel(options);
  ASSERT_TRUE(Shows(*session, kEntryScreen));
  ASSERT_TRUE(
      session->WaitFor([&] { return session->Output().find("\x1b[?2004h") != std::string::npos; }));
  // Three corners of a triangle, so that F10 leads to a row 25 offering F3 and F7; with empty
  // fields it offers ESC alone.
  session->Send(Pasted("0\t0\t10\t0\t0\t10"));
  ASSERT_TRUE(RowShows(*session, 10, EntryRow({"N3", "0"}, {"E3", "10", true})));
  const std::string screen = GetParam();
  session->Send(keys::kF10);
  ASSERT_TRUE(
      RowShows(*session, 25, Row25("[F3] Change precision    [F7] Print    [ESC] Continue...")));
  // The sequences sent are F3 for the dialog and F7 for the prompt. The results screen itself
  // needs no further key.
  if (screen == "precision dialog") {
    ASSERT_TRUE(Press(*session, "\x1bOR", 25,
                      Row25("Type number between 1 and 9, then [RETURN] to accept")));
  } else if (screen == "printer prompt") {
    ASSERT_TRUE(
        Press(*session, "\x1b[18~", 25, Row25("Prepare printer and hit any key to continue...")));
  }
  ASSERT_TRUE(session->WaitIdle());
  const std::string before = session->Picture();
  const std::string above = session->Picture(1, 24);

  // Typed as keys, 5 and Return would set a precision in the dialog, and any byte would start a
  // print at the prompt.
  session->Send("\x1b[200~5\r");
  ASSERT_TRUE(RowShows(*session, 25, kIncomplete)) << screen;
  EXPECT_EQ(session->Picture(1, 24), above);
  session->Send("\r9\x1b[201~");
  EXPECT_TRUE(Shows(*session, before)) << screen;
  // Looked at again once the program is idle, so that an effect which comes late is caught too.
  ASSERT_TRUE(session->WaitIdle());
  EXPECT_EQ(session->Picture(), before) << screen;
  EXPECT_FALSE(std::ifstream(printer).good()) << "the paste started a print";
  std::remove(printer.c_str());
}

INSTANTIATE_TEST_SUITE_P(Screens, StalledPasteElsewhereTest,
                         ::testing::Values("results screen", "precision dialog", "printer prompt"),
                         [](const auto& info) {
                           // Test names may hold letters, digits and underscores only, so "results
                           // screen" becomes resultsscreen.
                           std::string name = info.param;
                           std::erase(name, ' ');
                           return name;
                         });

TEST_F(PasteTest, AMebibytePasteIsRefusedWithoutHoldingIt) {
  const long before = session->PeakMemoryKiB();
  std::string huge;
  while (huge.size() < (1u << 20))
    huge += "1234.5\t";
  session->Send(Pasted(huge));
  ASSERT_TRUE(RowShows(*session, 25, Row25("Paste refused: too long for the fields")));
  EXPECT_TRUE(RowShows(*session, 6, EntryRow({"N1", "", true}, {"E1", ""})));
  if (std::getenv("QUORVEL_EMULATED") == nullptr) {  // qemu's own memory would count as well
    // Half the size of the paste, which is 149,797 copies of 7 bytes: a program that kept all of
    // it would exceed this.
    EXPECT_LT(session->PeakMemoryKiB() - before, 512) << "KiB more at the peak";
  }
}

TEST_F(PasteTest, KeysArrivingTogetherAreAllTaken) {
  // One read from a slow link: a whole number, then Enter and the next one.
  session->Send("5000005.123\r23");
  EXPECT_TRUE(Shows(*session, EntryRow({"N1", "5000005.123"}, {"E1", "23", true}) + "|", 6));
}

}  // namespace
}  // namespace quorvel::e2e
