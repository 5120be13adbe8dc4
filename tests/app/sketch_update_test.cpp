/*
 * Follows the sketch panel beside the entry screen through whole scripted runs: when it is
 * redrawn, when it holds the circle, what its last line says and when it goes. Checks queued
 * between the keys record the panel during the wait they belong to, and the expectations look at
 * those records after run.Run() returns.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "program/program_session.h"
#include "support/keys.h"

namespace quorvel {
namespace {

constexpr int kWidth = 40;
constexpr int kHeight = 14;

// Whether any row of the panel holds the text.
bool PanelHolds(const ProgramSession& run, const std::string& text) {
  for (const std::string& row : run.display.Panel(kWidth, kHeight))
    if (row.find(text) != std::string::npos)
      return true;
  return false;
}

// The third worked triangle, one coordinate per field, each ended by Enter.
void TypeTriangle(ScriptedKeyboard& keyboard) {
  // Six fields in order give the points (3, 7), (3, 1) and (5, 1), which do not lie on one line
  // and so have a circle through them.
  for (const char* text : {"3", "7", "3", "1", "5", "1"})
    keyboard.Type(text).Press(Key::Enter());
}

// F2 empties the field, so it holds 3 when Enter leaves it: one redraw. The 7 adds none, and Down
// leaves the second field: two in all.
TEST(SketchUpdateTest, TypedKeysLeaveThePanelAloneLeavingAFieldRedrawsIt) {
  ProgramSession run;
  int atStart = -1, afterTyping = -1, afterEnter = -1;
  run.keyboard.Check([&] { atStart = run.display.panelCount(); });
  run.keyboard.Type("12.5").Press(Key::Backspace()).Press(Key::F(2)).Type("3");
  run.keyboard.Check([&] { afterTyping = run.display.panelCount(); });
  run.keyboard.Press(Key::Enter()).Type("7");
  run.keyboard.Check([&] { afterEnter = run.display.panelCount(); });
  run.keyboard.Press(Key::Down());
  run.Run();

  EXPECT_EQ(atStart, 1) << "the entry screen comes with its panel";
  EXPECT_EQ(afterTyping, atStart) << "no typed key, Backspace or F2 touches the panel";
  EXPECT_EQ(afterEnter, atStart + 1);
  EXPECT_EQ(run.display.panelCount(), atStart + 2);
  EXPECT_TRUE(PanelHolds(run, "1")) << "point 1 has both its coordinates";
}

TEST(SketchUpdateTest, TheCircleShowsFromF10UntilAPointChanges) {
  ProgramSession run;
  TypeTriangle(run.keyboard);
  bool circleWhileResults = false;
  run.keyboard.Press(Key::F(10));
  // A plus sign in the panel is taken as the mark of the circle; no typed coordinate contains one.
  run.keyboard.Check([&] { circleWhileResults = PanelHolds(run, "+"); });
  run.keyboard.Press(Key::Esc());
  bool circleBack = false;
  run.keyboard.Check([&] { circleBack = PanelHolds(run, "+"); });
  // The 4 is added to the 3 already in the field, and Enter leaves it, which is when the panel is
  // drawn again.
  run.keyboard.Type("4").Press(Key::Enter());  // N1 becomes 34
  bool circleAfterEdit = true;
  run.keyboard.Check([&] { circleAfterEdit = PanelHolds(run, "+"); });
  run.keyboard.Press(Key::F(5));
  run.Run();

  EXPECT_TRUE(circleWhileResults);
  EXPECT_TRUE(circleBack);
  EXPECT_FALSE(circleAfterEdit) << "a circle through other points would mislead";
  EXPECT_FALSE(PanelHolds(run, "1")) << "after F5 no point is left";
}

TEST(SketchUpdateTest, ThePrinterOutcomeIsThePanelsLastLine) {
  ProgramSession run;
  TypeTriangle(run.keyboard);
  run.keyboard.Press({Key::F(10), Key::F(7), Key::Space()});
  std::vector<std::string> afterPrint;
  run.keyboard.Check([&] { afterPrint = run.display.Panel(kWidth, kHeight); });
  // The failure is set only after the first report has been printed, so the same keys give one
  // good outcome and one bad.
  run.keyboard.Press(Key::F(10)).Check([&] { run.printerPort.FailAtReportEnd(); });
  run.keyboard.Press({Key::F(7), Key::Space()});
  std::vector<std::string> atFault;
  run.keyboard.Check([&] { atFault = run.display.Panel(kWidth, kHeight); });
  run.keyboard.Press(Key::Esc());
  run.Run();

  // The size is asserted first because back() on an empty vector is undefined.
  ASSERT_EQ(afterPrint.size(), static_cast<std::size_t>(kHeight));
  EXPECT_EQ(afterPrint.back(), "printed" + std::string(kWidth - 7, ' '));
  ASSERT_EQ(atFault.size(), static_cast<std::size_t>(kHeight));
  EXPECT_EQ(atFault.back(), "test printer: job refused" + std::string(kWidth - 25, ' '))
      << "the reason stands beside the fault message";
}

TEST(SketchUpdateTest, EscTakesThePanelAwayWithTheScreen) {
  ProgramSession run;
  // Status 0 shows that Esc ended the run, so the empty panel is the program's doing and not just
  // the script running out.
  run.keyboard.Type("5").Press(Key::Enter()).Press(Key::Esc());
  run.Run();
  EXPECT_EQ(run.status, 0);
  EXPECT_TRUE(run.display.Panel(kWidth, kHeight).empty());
}

}  // namespace
}  // namespace quorvel
