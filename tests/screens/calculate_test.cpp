/*
 * Runs the results screen against a scripted keyboard and compares the rows it shows with expected
 * pictures. A test types its points, queues key presses and checks, and only then calls Calculate,
 * which works through the queue; what stays in the state afterwards is examined last.
 * StoreSolution is tested by itself, on a bare AppState without screen or keys.
 */
#include "screens/calculate.h"

#include <gtest/gtest.h>

#include <string>

#include "results_fixture.h"
#include "support/keys.h"
#include "support/screen_picture.h"

namespace quorvel {
namespace {

// The first text row is screen row 12 and the last is row 25, so the blank rows count too. The
// radius, 7.0711 at four places, rounds to 7 here.
constexpr char kResultsAtNoPlaces[] = R"(
                            Center of circle is at:                             |
                                                                                |
              N4:  5                        E4:  5                              |
                                                                                |
              Radius =  7                                                       |
                                                                                |
                                                                                |
                                                                                |
                                                                                |
                                                                                |
                                                                                |
                        Output is rounded to 0 places.                          |
                                                                                |
           [F3] Change precision    [F7] Print    [ESC] Continue...             |
)";

const std::string kErrorLine =
    "               Error in entries, points may all be on same line                 |";
const std::string kErrorKeyHelp =
    "                               [ESC] Continue...                                |";

TEST_F(ResultsTest, F3ThenEnterShowsTheResultsAgainInWholeUnits) {
  Enter("0", "0", "10", "0", "0", "10");
  // Half of 10 on both axes gives the centre (5, 5), and the radius is the square root of 50. The
  // trailing blank belongs to the compared text, so a fifth decimal would fail here.
  keyboard.Check([&] { EXPECT_EQ(RowPicture(shown(), 16).substr(14, 17), "Radius =  7.0711 "); })
      .Press({Key::F(3), Key::Enter()})
      .Check([&] { EXPECT_TRUE(ShowsPicture(shown(), kResultsAtNoPlaces, 12)); })
      .Press(Key::Esc());
  Calculate(session);
  EXPECT_TRUE(keyboard.finished());
  // Enter was pressed without a digit, which counts as 0 places.
  EXPECT_EQ(state.places, 0);
  EXPECT_EQ(state.redisplay, 0);
}

TEST_F(ResultsTest, F3OnTheErrorScreenLeadsBackToTheErrorScreen) {
  Enter("0", "0", "1", "1", "2", "2");
  const auto errorScreenShown = [&] {
    EXPECT_EQ(RowPicture(shown(), 18), kErrorLine);
    EXPECT_EQ(RowPicture(shown(), 25), kErrorKeyHelp);
    // Rows 12, 14, 16 and 23 hold the heading, centre, radius and places on the results screen;
    // none of them may be left behind on the error screen.
    for (int row : {12, 14, 16, 21, 23})
      EXPECT_EQ(RowPicture(shown(), row), BlankRowPicture()) << "row " << row;
  };
  keyboard.Check(errorScreenShown)
      .Press({Key::F(3), Key::Char('7'), Key::Enter()})
      .Check(errorScreenShown)
      .Press(Key::Esc());
  Calculate(session);
  EXPECT_TRUE(keyboard.finished());
  EXPECT_EQ(state.noSolution, 1);
  // The 7 is kept although there was no result to round.
  EXPECT_EQ(state.places, 7);
}

TEST_F(ResultsTest, AComputedCentreIsShownToThePlacesWithoutTheNearestDoublesTail) {
  // The centre's first coordinate is 133.8694 / 2; the nearest double to 66.9347 has 16
  // significant digits of 66.93470000000001.
  Enter("0", "0", "133.8694", "0", "0", "10");
  keyboard
      .Check([&] {
        EXPECT_EQ(RowPicture(shown(), 14),
                  "              N4:  66.9347                  E4:  5                        "
                  "      |");
      })
      .Press(Key::Esc());
  Calculate(session);
  EXPECT_TRUE(keyboard.finished());
}

// F10 with entries that give no circle after one that did: whether no pair qualifies or the pair
// is singular, the results screen says that there is no circle, the sketch and the report show
// none.
TEST(StoreSolution, SaysThereIsNoCircleWhenNoPairQualifiesOrThePairIsSingular) {
  struct Case {
    const char* name;
    Triangle points;
  };
  const Case cases[] = {
      {"same first coordinate", {Point{1, 0}, Point{1, 5}, Point{1, 9}}},
      {"points 1 and 3 coincide", {Point{0, 0}, Point{2, 2}, Point{0, 0}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    AppState state;
    // A solvable triangle first brings the flag to 0, so the 1 below can only come from the second
    // call.
    StoreSolution(state, SolveCircle({Point{0, 0}, Point{10, 0}, Point{0, 10}}));
    ASSERT_EQ(state.noSolution, 0);
    StoreSolution(state, SolveCircle(c.points));
    EXPECT_EQ(state.noSolution, 1);
  }
}

}  // namespace
}  // namespace quorvel
