#include "screens/sketch_panel.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "results_fixture.h"
#include "screens/calculate.h"
#include "support/keys.h"

namespace quorvel {
namespace {

// The panel at the right of a terminal of 130x40.
constexpr int kWidth = 49;
constexpr int kHeight = 40;

// Whether a row of the panel starts with the text.
bool HasRow(const std::vector<std::string>& panel, const std::string& text) {
  for (const std::string& row : panel)
    if (row.compare(0, text.size(), text) == 0)
      return true;
  return false;
}

// The third worked triangle: points 1 and 3 lie opposite each other on a circle of radius
// sqrt(10), so the curve is a half circle, without a tangent length or an external distance.
class SketchPanelTest : public ResultsTest {
 protected:
  SketchPanelTest() { Enter("3", "7", "3", "1", "5", "1"); }

  std::vector<std::string> Panel(bool unicode = true) const {
    return display.Panel(kWidth, kHeight, unicode);
  }
};

TEST_F(SketchPanelTest, TheElementsFollowThePlacesAndTheLabels) {
  std::vector<std::string> atFour, atTwo, inAscii;
  keyboard
      .Check([&] {
        atFour = Panel();
        inAscii = Panel(false);
      })
      .Press({Key::F(3), Key::Char('2'), Key::Enter()})
      .Check([&] { atTwo = Panel(); })
      .Press(Key::Esc());
  Calculate(session);
  ASSERT_TRUE(keyboard.finished());

  for (const char* row :
       {"Δ     180°00'00.0\"      Δ    180°", "L     9.9346            LC   6.3246",
        "M     3.1623            turn right", "chord N 71°33'54.2\" W   az   288.4349°"})
    EXPECT_TRUE(HasRow(atFour, row)) << row;
  EXPECT_FALSE(HasRow(atFour, "T ")) << "no tangent length at half a turn";
  for (const char* row :
       {"delta 180d00'00.0\"      delta 180 deg", "chord N 71d33'54.2\" W   az    288.4349 deg"})
    EXPECT_TRUE(HasRow(inAscii, row)) << row;
  for (const char* row : {"Δ     180°00'00.0\"      Δ    180°", "L     9.93              LC   6.32",
                          "chord N 71°33'54.2\" W   az   288.43°"})
    EXPECT_TRUE(HasRow(atTwo, row)) << row;

  // The same numbers as X and Y turn the other way, and the chord is measured from X.
  ToggleLabels(state);
  ShowSketch(session);
  for (const char* row :
       {"M     3.16              turn  left", "chord 288°26'05.8\"      chord 288.43°"})
    EXPECT_TRUE(HasRow(Panel(), row)) << row;
}

TEST_F(SketchPanelTest, NoElementsBeforeF10NorOnceAnEntryChanges) {
  ShowSketch(session);
  EXPECT_FALSE(HasRow(Panel(), "L ")) << "before F10";
  keyboard.Press(Key::Esc());
  Calculate(session);
  EXPECT_TRUE(HasRow(Panel(), "L     9.9346"));
  state.entries[1] = "3.0";  // the same number: the circle still stands for the entries
  ShowSketch(session);
  EXPECT_TRUE(HasRow(Panel(), "L     9.9346"));
  state.entries[1] = "4";
  ShowSketch(session);
  EXPECT_FALSE(HasRow(Panel(), "L ")) << "a curve through other points would mislead";
}

TEST_F(SketchPanelTest, NoElementsForPointsOnOneLine) {
  Enter("0", "0", "1", "1", "2", "2");
  keyboard.Press(Key::Esc());
  Calculate(session);
  EXPECT_FALSE(HasRow(Panel(), "L "));
  EXPECT_FALSE(HasRow(Panel(), "turn"));
}

}  // namespace
}  // namespace quorvel
