/*
 * Pins down the scripted keyboard that other tests drive the program with: which keys count as
 * typed ahead, when a check runs and how a script ends. Console's GetKey drops what is waiting,
 * while ReadKey called directly hands it over.
 */
#include "support/scripted_keyboard.h"

#include <gtest/gtest.h>

#include <exception>
#include <type_traits>

#include "base/fault.h"
#include "console/console.h"
#include "support/keys.h"
#include "support/recording_display.h"

namespace quorvel {
namespace {

static_assert(!std::is_base_of_v<std::exception, ScriptEnded> &&
                  !std::is_base_of_v<Fault, ScriptEnded>,
              "the end of a script must pass every handler of the program");

// The x is dropped before F2 is read, the Esc and y before the 5: three discarded, two delivered.
// A third call finds the script empty and throws.
TEST(ScriptedKeyboard, GetKeyNeverReturnsAKeyTypedAheadOnlyTheNextOnePressed) {
  RecordingDisplay display;
  ScriptedKeyboard keyboard;
  Console console(display, keyboard);
  keyboard.TypeAhead({Key::Char('x')}).Press(Key::F(2)).TypeAhead({Key::Esc(), Key::Char('y')});
  keyboard.Press(Key::Char('5'));

  const KeyEvent f2 = GetKey(console);
  // The text is one NUL character, not an empty string; the length given keeps the literal from
  // ending at it.
  EXPECT_EQ(f2.keyText, std::string(1, '\0'));
  EXPECT_EQ(f2.asciiCode, 0);
  EXPECT_EQ(f2.scanCode, scan::kF2);
  const KeyEvent five = GetKey(console);
  EXPECT_EQ(five.keyText, "5");
  EXPECT_EQ(five.asciiCode, 53);
  EXPECT_EQ(five.scanCode, 6);
  EXPECT_EQ(keyboard.discarded().size(), 3u);
  EXPECT_EQ(keyboard.delivered().size(), 2u);
  EXPECT_THROW(GetKey(console), ScriptEnded);
}

TEST(ScriptedKeyboard, HandsOverTypeAheadThatIsNotDiscardedAndRunsChecksDuringTheirWait) {
  RecordingDisplay display;
  ScriptedKeyboard keyboard;
  Console console(display, keyboard);
  int presentsSeen = -1;
  keyboard.Press(Key::Char('1')).TypeAhead({Key::Char('2')}).Check([&] {
    presentsSeen = display.presentCount();
  });
  keyboard.Press(Key::Char('3'));

  EXPECT_EQ(keyboard.ReadKey().keyText, "1");
  EXPECT_EQ(keyboard.ReadKey().keyText, "2") << "a keyboard hands over what it holds";
  EXPECT_EQ(presentsSeen, -1) << "the check waits for the wait it belongs to";
  EXPECT_EQ(GetKey(console).keyText, "3");
  // The two direct ReadKey calls present nothing, so the one present is GetKey's own.
  EXPECT_EQ(presentsSeen, 1) << "the check runs after the screen was shown for the wait";
  EXPECT_TRUE(keyboard.finished());
}

}  // namespace
}  // namespace quorvel
