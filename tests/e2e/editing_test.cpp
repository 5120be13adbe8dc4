/*
 * Drives the entry screen through a pseudo-terminal and compares the rows it draws with the
 * expected ones. Press sends keys and expects one row to look as given, ExpectUnchanged sends keys
 * that must leave the screen alone, and Shows compares a block of rows. Each step builds on the
 * fields and the active field left by the step before, so the steps inside a test cannot be
 * reordered.
 */
#include <gtest/gtest.h>

#include "quorvel_run.h"

namespace quorvel::e2e {
namespace {

class EditingTest : public ::testing::Test {
 protected:
  // A fatal failure here keeps the test body from running, so no test sends a key before the entry
  // screen has been drawn.
  void SetUp() override { ASSERT_TRUE(Shows(*session, kEntryScreen)); }

  // GoogleTest builds a new fixture for each test and runs this initialiser before SetUp, so each
  // test has its own newly started program and SetUp can already use the session.
  std::unique_ptr<PtySession> session = StartQuorvel();
};

TEST_F(EditingTest, TypedCharactersShowAtOnceAndRejectedOnesChangeNothing) {
  ASSERT_TRUE(Press(*session, "1", 6, EntryRow({"N1", "1", true}, {"E1", ""})));
  ASSERT_TRUE(Press(*session, ".", 6, EntryRow({"N1", "1.", true}, {"E1", ""})));
  EXPECT_TRUE(ExpectUnchanged(*session, "x"));
  EXPECT_TRUE(ExpectUnchanged(*session, "."));  // a second point
  EXPECT_TRUE(ExpectUnchanged(*session, "-"));  // a minus after the first character
  // The 5 lands right behind the point, which shows that none of the three refused keys was stored
  // unseen.
  EXPECT_TRUE(Press(*session, "5", 6, EntryRow({"N1", "1.5", true}, {"E1", ""})));
  EXPECT_TRUE(Press(*session, keys::kBackspace, 6, EntryRow({"N1", "1.", true}, {"E1", ""})));
}

TEST_F(EditingTest, ArrowKeysAndEnterMoveBetweenTheFieldsKeepingTheEntries) {
  ASSERT_TRUE(Press(*session, "7", 6, EntryRow({"N1", "7", true}, {"E1", ""})));
  ASSERT_TRUE(Press(*session, keys::kDown, 8, EntryRow({"N2", "", true}, {"E2", ""})));
  EXPECT_TRUE(RowShows(*session, 6, EntryRow({"N1", "7"}, {"E1", ""})));
  // Leaving N2 with nothing typed turns it into 0, while E2, just entered, is still blank.
  ASSERT_TRUE(Press(*session, keys::kRight, 8, EntryRow({"N2", "0"}, {"E2", "", true})));
  ASSERT_TRUE(Press(*session, keys::kUp, 6, EntryRow({"N1", "7"}, {"E1", "", true})));
  ASSERT_TRUE(Press(*session, keys::kLeft, 6, EntryRow({"N1", "7", true}, {"E1", "0"})));
  // E1 became 0 when Left moved off it, yet it is drawn blank again once Enter makes it the active
  // field.
  EXPECT_TRUE(Press(*session, keys::kEnter, 6, EntryRow({"N1", "7"}, {"E1", "", true})));
}

TEST_F(EditingTest, F10ShowsTheCircleAndAnyKeyReturnsToTheEntriesAsTyped) {
  ASSERT_TRUE(Press(*session, "1", 6, EntryRow({"N1", "1", true}, {"E1", ""})));
  ASSERT_TRUE(Press(*session, "0", 6, EntryRow({"N1", "10", true}, {"E1", ""})));
  ASSERT_TRUE(Press(*session, keys::kEnter, 6, EntryRow({"N1", "10"}, {"E1", "", true})));
  ASSERT_TRUE(Press(*session, "2", 6, EntryRow({"N1", "10"}, {"E1", "2", true})));
  ASSERT_TRUE(Press(*session, "0", 6, EntryRow({"N1", "10"}, {"E1", "20", true})));
  // E1 ends its row, so Enter goes on to N2. E2, N3 and E3 are never filled in and count as 0 in
  // the calculation.
  ASSERT_TRUE(Press(*session, keys::kEnter, 8, EntryRow({"N2", "", true}, {"E2", ""})));
  ASSERT_TRUE(Press(*session, "5", 8, EntryRow({"N2", "5", true}, {"E2", ""})));

  session->Send(keys::kF10);
  // The points are (10, 20), (5, 0) and (0, 0). The last two put the centre at N = 2.5; equal
  // distance to the first then gives 40 E = 450, so E = 11.25. The radius is the square root of
  // 2.5 * 2.5 + 11.25 * 11.25 = 132.8125, which is 11.5244 at 4 places.
  ASSERT_TRUE(Shows(*session, R"(
                            Center of circle is at:                             |
                                                                                |
              N4:  2.5                      E4:  11.25                          |
                                                                                |
              Radius =  11.5244                                                 |
                                                                                |
                                                                                |
                                                                                |
                                                                                |
                                                                                |
                                                                                |
                        Output is rounded to 4 places.                          |
                                                                                |
           [F3] Change precision    [F7] Print    [ESC] Continue...             |
)",
                    12));

  session->Send(keys::kEsc);
  // N1 is the active field again although N2 was when F10 was pressed. E2, N3 and E3 are still
  // blank, not 0: the zeros used for the calculation must not show up in the entries.
  EXPECT_TRUE(Shows(*session, R"(
              N1: 10_■■■■■■■■■■■■■■■♦       E1: 20                              |
                                                                                |
              N2: 5                         E2:                                 |
                                                                                |
              N3:                           E3:                                 |
                                                                                |
                                                                                |
                                                                                |
                                                                                |
                                                                                |
                                                                                |
                                                                                |
                                                                                |
                                                                                |
                                                                                |
                                                                                |
                                                                                |
                                                                                |
                                                                                |
   [F2] Clear  [F5] Clear all  [F6] N,E or X,Y  [F10] Calculate  [ESC] Quit     |
)",
                    6));
}

}  // namespace
}  // namespace quorvel::e2e
