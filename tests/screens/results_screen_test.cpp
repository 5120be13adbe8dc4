/*
 * Drives ShowResults from start to end through the fixture's keyboard, printer port, screen and
 * session state. A test sets a solution with Solved, queues its keys, calls ShowResults, and then
 * checks what the call left on the screen, in the state and at the port. A Check queued before a
 * key runs while the screen waits for that key, because closing blanks the result rows and leaves
 * nothing to compare. The loops reuse one fixture, so counts and state carry over between passes.
 */
#include "screens/results_screen.h"

#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>
#include <string>
#include <string_view>

#include "results_fixture.h"
#include "support/keys.h"
#include "support/screen_picture.h"

namespace quorvel {
namespace {

// One printed report sends this many CR LF pairs, so the count tells one whole report from none
// (0) and from two (44).
constexpr int kCrLfPerReport = 22;

// Whether the rows given are all blank.
bool RowsBlank(const Screen& screen, std::initializer_list<int> rows) {
  for (int row : rows)
    if (RowPicture(screen, row) != BlankRowPicture())
      return false;
  return true;
}

// Rows 12 to 25 after the screen has closed: the result rows, row 23 and row 25 blanked.
bool ResultRowsBlank(const Screen& screen) {
  return RowsBlank(screen, {12, 14, 16, 18, 23, 25});
}

// The first n lines of a picture.
std::string FirstLines(std::string_view picture, int n) {
  std::size_t end = 1;  // past the leading newline
  // Each pass moves end just past the next newline, so n = 7 gives the leading newline and seven
  // rows, here 12 to 18. n must not exceed the lines there are: find would return npos, and adding
  // 1 wraps end to 0.
  for (int i = 0; i < n; ++i)
    end = picture.find('\n', end) + 1;
  return std::string(picture.substr(0, end));
}

// The first line stands for row 12 and the last for row 25, which puts the centre on row 14 and
// the radius on row 16. The radius is the square root of 50, 7.07106..., rounded to 4 places.
constexpr char kResults[] = R"(
                            Center of circle is at:                             |
                                                                                |
              N4:  5                        E4:  5                              |
                                                                                |
              Radius =  7.0711                                                  |
                                                                                |
                                                                                |
                                                                                |
                                                                                |
                                                                                |
                                                                                |
                        Output is rounded to 4 places.                          |
                                                                                |
           [F3] Change precision    [F7] Print    [ESC] Continue...             |
)";

// Rows 12 to 25 again, with the message on row 18. Esc is the one key offered, though F3 works
// here too.
constexpr char kErrorScreen[] = R"(
                                                                                |
                                                                                |
                                                                                |
                                                                                |
                                                                                |
                                                                                |
               Error in entries, points may all be on same line                 |
                                                                                |
                                                                                |
                                                                                |
                                                                                |
                                                                                |
                                                                                |
                               [ESC] Continue...                                |
)";

TEST_F(ResultsTest, ShowsTheRoundedCentreAndRadiusUnderTheEntriesWhileAKeyIsAwaited) {
  Solved(5, 5, std::sqrt(50.0));
  keyboard.Check([&] { EXPECT_TRUE(ShowsPicture(shown(), kResults, 12)); }).Press(Key::Esc());
  ShowResults(session);
  EXPECT_TRUE(keyboard.finished());
  EXPECT_TRUE(ResultRowsBlank(console.screen));
  EXPECT_EQ(state.redisplay, 0);
}

TEST_F(ResultsTest, ShowsOnlyTheErrorLineWhenNoCentreWasFound) {
  Solved(5, 5, 7);
  // The centre and radius still hold 5, 5 and 7, so a picture without them shows that this flag
  // decides which screen is drawn.
  state.noSolution = 1;
  keyboard.Check([&] { EXPECT_TRUE(ShowsPicture(shown(), kErrorScreen, 12)); }).Press(Key::Esc());
  ShowResults(session);
  EXPECT_TRUE(ResultRowsBlank(console.screen));
}

TEST_F(ResultsTest, WritesEachResultAsANumberItemRoundedToThePlaces) {
  struct Case {
    double centerA, centerB, radius;
    std::int16_t places;
    std::string row14, row16;
  };
  // Halves round away from zero: at 0 places 2.5 shows 3 and -2.5 shows -3. A value that rounds to
  // zero loses its minus, so -0.00001 shows 0, and a fraction below one has no leading 0. 1e20
  // takes the D exponent form, and 123456789.123456789 stops after 16 digits although 9 places are
  // set.
  const Case cases[] = {
      // A minus sign takes the place of the blank: one blank after the label, "-" in column 19.
      {-3.25, -0.00001, 2.5, 4,
       "              N4: -3.25                     E4:  0                              |",
       "              Radius =  2.5                                                     |"},
      // The nearest double to a 4-place value shows as those 4 places, not as 16 digits.
      {66.9347, 0.0093, 1234.56786, 4,
       "              N4:  66.9347                  E4:  .0093                          |",
       "              Radius =  1234.5679                                               |"},
      {2.5, -2.5, 0.4999, 0,
       "              N4:  3                        E4: -3                              |",
       "              Radius =  0                                                       |"},
      {1e20, -1.4142135623730951, 123456789.123456789, 9,
       "              N4:  1D+20                    E4: -1.414213562                    |",
       "              Radius =  123456789.1234568                                       |"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.row14);
    Solved(c.centerA, c.centerB, c.radius);
    state.places = c.places;
    keyboard.Check([&] {
      EXPECT_EQ(RowPicture(shown(), 14), c.row14);
      EXPECT_EQ(RowPicture(shown(), 16), c.row16);
    });
    keyboard.Press(Key::Esc());
    ShowResults(session);
  }
  EXPECT_TRUE(keyboard.finished());
}

TEST_F(ResultsTest, AnyKeyButF3AndF7ClosesTheScreenAtOnce) {
  Solved(5, 5, 7);
  for (const KeyEvent& key : {Key::Esc(), Key::Enter(), Key::Char('a'), Key::Space(), Key::F(10),
                              Key::F(2), Key::Down(), Key::Ctrl('[')}) {
    SCOPED_TRACE(testing::Message() << "scan code " << key.scanCode);
    // The count runs on over the passes, so the difference is taken; exactly one read means that
    // no second key is asked for.
    const int readsBefore = keyboard.reads();
    keyboard.Press(key);
    ShowResults(session);
    EXPECT_EQ(keyboard.reads(), readsBefore + 1);
    EXPECT_EQ(state.redisplay, 0);
    EXPECT_TRUE(ResultRowsBlank(console.screen));
  }
  EXPECT_EQ(port.openAttempts(), 0);
}

TEST_F(ResultsTest, F7PromptsForThePrinterAndAnyKeyThereEscIncludedPrintsTheReport) {
  Solved(5, 5, std::sqrt(50.0));
  // None of these keeps its usual meaning at the prompt: Esc does not cancel, F3 does not ask for
  // the places and n does not mean no.
  for (const KeyEvent& key : {Key::Esc(), Key::F(3), Key::Char('n')}) {
    SCOPED_TRACE(testing::Message() << "scan code " << key.scanCode);
    // Drops the bytes of the pass before; without it the second pass would count 44 line ends.
    port.ClearBytes();
    keyboard.Press(Key::F(7))
        .Check([&] {
          EXPECT_EQ(
              RowPicture(shown(), 25),
              "                Prepare printer and hit any key to continue...                  "
              "|");
          EXPECT_TRUE(ShowsPicture(shown(), FirstLines(kResults, 7), 12))
              << "the results stay while the prompt is up";
        })
        .Press(key);
    ShowResults(session);
    EXPECT_EQ(CountCrLf(port.bytes()), kCrLfPerReport);
    EXPECT_EQ(RowPicture(shown(), 25),
              "                                  Printing...                                   |")
        << "shown before the printer is fed";
    EXPECT_EQ(state.redisplay, 0);
  }
}

TEST_F(ResultsTest, APasteNeitherClosesTheResultsNorAnswersThePrinterPrompt) {
  Solved(5, 5, std::sqrt(50.0));
  // Pasted text that holds the keys' own characters is still no key.
  bool checked = false;
  // The first paste holds the sequence many terminals send for F7, then a carriage return. The
  // second arrives while the prompt is up, so the check after it finds the prompt still waiting.
  keyboard.Press({PasteEvent("\x1b[18~\r"), Key::F(7), PasteEvent(" ")})
      .Check([&] {
        checked = true;
        EXPECT_EQ(port.openAttempts(), 0) << "printed before a key answered the prompt";
      })
      .Press(Key::Char('y'));
  ShowResults(session);
  // The expectation inside the check says nothing if it never runs, so the flag proves that it
  // did.
  EXPECT_TRUE(checked);
  // Two pastes and two keys make four reads: a paste is read and dropped, and the wait goes on.
  EXPECT_EQ(keyboard.reads(), 4);
  EXPECT_EQ(CountCrLf(port.bytes()), kCrLfPerReport);
}

TEST_F(ResultsTest, F7OnTheErrorScreenDoesNothingButCloseIt) {
  Solved(5, 5, 7);
  state.noSolution = 1;
  keyboard.Press(Key::F(7));
  ShowResults(session);
  EXPECT_EQ(keyboard.reads(), 1);
  EXPECT_EQ(port.openAttempts(), 0);
  EXPECT_EQ(state.redisplay, 0);
  EXPECT_TRUE(ResultRowsBlank(console.screen));
}

TEST_F(ResultsTest, F3OnEitherScreenAsksForThePlacesAndAsksToBeShownAgain) {
  for (std::int16_t noSolution : {0, 1}) {
    SCOPED_TRACE(noSolution);
    Solved(5, 5, 7);
    state.noSolution = noSolution;
    // Set in each pass because the one before leaves 2 here.
    state.places = 4;
    keyboard.Press({Key::F(3), Key::Char('2'), Key::Enter()});
    ShowResults(session);
    EXPECT_EQ(state.places, 2);
    EXPECT_EQ(state.redisplay, 1);
    EXPECT_TRUE(RowsBlank(console.screen, {12, 14, 16, 18, 21, 23}));
  }
}

}  // namespace
}  // namespace quorvel
