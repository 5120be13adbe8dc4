#include <gtest/gtest.h>

#include <string>

#include "console/console.h"
#include "support/keys.h"
#include "support/recording_display.h"
#include "support/scripted_keyboard.h"

namespace quorvel {
namespace {

const std::string kIncomplete = "Paste incomplete: waiting for the rest; [ESC] to give up";

// Row 25 holding a text centred as CenterText centres it, column 80 left blank.
std::string Row25(const std::string& text) {
  std::string row(80, ' ');
  row.replace(static_cast<std::size_t>(39 - static_cast<int>(text.size()) / 2), text.size(), text);
  return row;
}

// A console with a key help on row 25, a field's text on row 6 and the cursor at its caret.
class NoticeTest : public ::testing::Test {
 protected:
  NoticeTest() {
    console.screen.MoveCursor(25, 36);
    console.screen.WriteText("[F1] Help");
    console.screen.MoveCursor(6, 19);
    console.screen.WriteText("12");
  }

  // Checks, while the program waits, that row 25 shows `row` and the rest is as it was.
  void ExpectWhileWaiting(const std::string& row) {
    keyboard.Check([this, row] {
      EXPECT_EQ(display.last().Row(25), row);
      EXPECT_EQ(display.last().Row(6).substr(18, 2), "12");
    });
  }

  RecordingDisplay display;
  ScriptedKeyboard keyboard;
  Console console{display, keyboard};
};

TEST_F(NoticeTest, AStallShowsItsNoticeUntilThePasteEndsAndNothingOfItIsAKey) {
  keyboard.Press(PasteWaitEvent(PasteWait::kStalled));
  ExpectWhileWaiting(Row25(kIncomplete));
  keyboard.Press(PasteWaitEvent(PasteWait::kStalled)).Press(PasteEvent("5\r"));
  const KeyEvent paste = GetKeyOrPaste(console);
  ASSERT_TRUE(paste.paste);
  EXPECT_EQ(paste.paste->text, "5\r");
  EXPECT_EQ(console.screen.Row(25), Row25("[F1] Help"));
  EXPECT_EQ(console.screen.CursorRow(), 6);
  EXPECT_EQ(console.screen.CursorCol(), 21);

  // Where pastes are dropped, a stall given up waits on for a key.
  keyboard.Press(PasteWaitEvent(PasteWait::kStalled)).Press(PasteEvent("7"));
  keyboard.Press(PasteWaitEvent(PasteWait::kStalled)).Press(PasteWaitEvent(PasteWait::kOver));
  ExpectWhileWaiting(Row25("[F1] Help"));
  keyboard.Press(Key::Esc());
  EXPECT_EQ(GetKey(console).scanCode, scan::kEsc);
  EXPECT_TRUE(keyboard.finished());
}

TEST_F(NoticeTest, EscTakesANoticeDownAndDoesNothingElseAnyOtherKeyActsToo) {
  ShowNotice(console, "Paste refused: too long");
  ExpectWhileWaiting(Row25("Paste refused: too long"));
  keyboard.Press(Key::Esc());
  ExpectWhileWaiting(Row25("[F1] Help"));
  keyboard.Press(Key::Char('5'));
  EXPECT_EQ(GetKey(console).keyText, "5");

  ShowNotice(console, "Paste refused: too long");
  keyboard.Press(Key::F(10));
  EXPECT_EQ(GetKey(console).scanCode, scan::kF10);
  EXPECT_EQ(console.screen.Row(25), Row25("[F1] Help"));
  // With no notice up, Esc is Esc.
  keyboard.Press(Key::Esc());
  EXPECT_EQ(GetKey(console).scanCode, scan::kEsc);
  EXPECT_TRUE(keyboard.finished());
}

TEST_F(NoticeTest, AStallOverANoticeLeavesTheRowAsItWasBeforeEither) {
  ShowNotice(console, "Paste refused: too long");
  keyboard.Press(PasteWaitEvent(PasteWait::kStalled)).Press(PasteWaitEvent(PasteWait::kOver));
  ExpectWhileWaiting(Row25("[F1] Help"));
  keyboard.Press(Key::Char('5'));
  EXPECT_EQ(GetKey(console).keyText, "5");
  EXPECT_TRUE(keyboard.finished());
}

}  // namespace
}  // namespace quorvel
