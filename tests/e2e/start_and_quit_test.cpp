/*
 * Runs the program in a pseudo-terminal and checks how it takes the terminal over at the start and
 * gives it back at the end. A test sets up the terminal through PtySession::Options, starts the
 * program with StartQuorvel, asserts a known screen or the exit, and then reads the session's
 * state. That assertion comes first because a key sent or a state read earlier could meet a
 * program that is still drawing.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>

#include <string>

#include "quorvel_run.h"

namespace quorvel::e2e {
namespace {

TEST(StartAndQuitTest, ShowsTheEntryScreenCellByCellOnItsOwnScreenWithTheCursorHidden) {
  auto session = StartQuorvel();
  ASSERT_TRUE(Shows(*session, kEntryScreen));
  EXPECT_TRUE(session->AltScreen());
  EXPECT_FALSE(session->CursorVisible());
}

TEST(StartAndQuitTest, EscClearsTheScreenEndsWithStatusZeroAndHandsTheTerminalBack) {
  // Without an alternate screen whatever the program leaves stays visible: it must be blank.
  PtySession::Options options;
  options.alternateScreen = false;
  auto session = StartQuorvel(options);
  ASSERT_TRUE(Shows(*session, kEntryScreen));
  session->Send(keys::kEsc);
  ASSERT_TRUE(ExitsWith(*session, 0));
  EXPECT_TRUE(HandedBack(*session));
  std::string blank;
  // The expected picture is 25 rows of 80 blanks, each closed by "|" and a line break, so one
  // glyph left anywhere breaks the match.
  for (int row = 1; row <= 25; ++row)
    blank += std::string(80, ' ') + "|\n";
  EXPECT_EQ(session->Picture(), blank);
  EXPECT_EQ(session->ErrorOutput(), "");
}

TEST(StartAndQuitTest, WithoutUtf8EveryGlyphHasAnAsciiStandIn) {
  PtySession::Options options;
  options.env = {"LANG=C"};
  auto session = StartQuorvel(options);
  EXPECT_TRUE(RowShows(*session, 1,
                       "           ==================== Quorvel (v1.8) ====================     "
                       "        "));
  EXPECT_TRUE(RowShows(*session, 4,
                       "                ***** Enter Coordinates of three points: *****          "
                       "        "));
  // Caret, fill and marker still take one column each, so the field keeps its 18 columns: "_" and
  // 17 "#", then "*".
  EXPECT_TRUE(RowShows(*session, 6,
                       "              N1: _#################*       E1:                         "
                       "        "));
}

TEST(StartAndQuitTest, ATerminalThatCannotHideItsCursorShowsItAtTheCaretOfTheField) {
  // vt100 has no way to hide the cursor.
  PtySession::Options options;
  options.env = {"TERM=vt100", "LANG=C"};
  auto session = StartQuorvel(options);
  ASSERT_TRUE(RowShows(*session, 6,
                       "              N1: _#################*       E1:                         "
                       "        "));
  // The text starts in column 19, so an empty field has its caret there. The cursor may arrive
  // after the row is drawn, hence the wait.
  EXPECT_TRUE(session->WaitFor([&] {
    return session->CursorRow() == 6 && session->CursorCol() == 19;
  })) << session->CursorRow()
      << "," << session->CursorCol();
  ASSERT_TRUE(Press(*session, "42", 6,
                    "              N1: 42_###############*       E1:                         "
                    "        "));
  // Two typed characters move the caret from column 19 to 19 + 2 = 21.
  EXPECT_TRUE(session->WaitFor([&] {
    return session->CursorRow() == 6 && session->CursorCol() == 21;
  })) << session->CursorRow()
      << "," << session->CursorCol();
}

TEST(StartAndQuitTest, ATerminalItCannotDriveIsRefusedInOneLineWithNothingDrawn) {
  // An unknown name, a terminal that cannot move its cursor and an empty name must all end the
  // same way.
  for (const char* term : {"TERM=no-such-terminal", "TERM=dumb", "TERM="}) {
    SCOPED_TRACE(term);
    PtySession::Options options;
    options.env = {term};
    options.alternateScreen = false;
    auto session = StartQuorvel(options);
    ASSERT_TRUE(ExitsWith(*session, 2));
    EXPECT_TRUE(HandedBack(*session));
    EXPECT_EQ(session->Row(1), std::string(80, ' '));
    EXPECT_THAT(session->ErrorOutput(), ::testing::HasSubstr("TERM"));
    EXPECT_EQ(std::count(session->ErrorOutput().begin(), session->ErrorOutput().end(), '\n'), 1);
  }
}

}  // namespace
}  // namespace quorvel::e2e
