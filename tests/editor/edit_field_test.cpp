/*
 * Drives EditField with scripted keys and compares the text, the exit scan code and the glyphs on
 * a recorded screen with tables of expected values. FieldSession joins a scripted keyboard and a
 * recording display through a Console, and its Run ends in one of two ways: the editor returns on
 * an exit key, or the script runs out and ScriptEnded unwinds it. The second way lets a test look
 * at a field in the middle of an edit. Settings such as text, maxLen and comma must be made, and
 * keys queued, before Run. The string helpers DeleteCharAt and InsertCharAt are tested directly at
 * the end.
 */
#include "editor/edit_field.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/console.h"
#include "console/key_event.h"
#include "support/keys.h"
#include "support/recording_display.h"
#include "support/screen_picture.h"
#include "support/scripted_keyboard.h"

namespace quorvel {
namespace {

// n black squares: the free positions of a field as a picture shows them.
std::string Fill(int n) {
  std::string s;
  // The glyph takes several bytes in UTF-8, so the string is built by appending, not with the
  // constructor that repeats one char.
  for (int i = 0; i < n; ++i)
    s += "■";
  return s;
}

// One field being edited on a screen of its own, as the entry screen's first field (label "N1:"
// in columns 15 to 17, text in 19 to 36, marker in 37) unless a test says otherwise.
struct FieldSession {
  RecordingDisplay display;
  ScriptedKeyboard keyboard;
  // Members are initialised in the order they are declared, so display and keyboard must stay
  // above console, which is built from them.
  Console console{display, keyboard};
  std::string label = "N1:";
  std::string text;
  // Counts the columns of text without the marker: 18 columns from column 19 end at 36, which puts
  // the marker in 37.
  int maxLen = 18;
  int row = 6;
  int col = 19;
  TypedComma comma = TypedComma::kIgnored;
  // Stays at -1 when EditField is left through ScriptEnded, unless the editor itself has set it.
  int exitScan = -1;
  bool returned = false;
  std::vector<std::string> shown;  // the field and its marker column at each wait

  // Runs the editor until it returns or the script has no key left for it.
  void Run() {
    // The hook captures this and records the display as it stands when a key is read, so a
    // FieldSession must stay where it is while Run works.
    keyboard.OnRead([this](const KeyEvent&) { shown.push_back(Shown(display.last())); });
    try {
      EditField(console, label, text, maxLen, row, col, comma, exitScan);
      returned = true;
    } catch (const ScriptEnded&) {
      // The script had no key left, so this adds the picture that followed the last key. After a
      // normal return nothing is added, and shown holds just what the read hook recorded.
      shown.push_back(Shown(display.last()));
    }
  }

  // The field's columns and the marker column of a screen, as glyphs.
  std::string Shown(const Screen& screen) const {
    // Columns count from 1 and substr from 0, hence col - 1; the extra 1 in the length takes in
    // the marker. The defaults give substr(18, 19). The cut is made on cells, before GlyphText,
    // because a glyph can take more than one byte.
    return GlyphText(screen.Row(row).substr(static_cast<std::size_t>(col - 1),
                                            static_cast<std::size_t>(maxLen + 1)));
  }
  // What the field showed while the last key was awaited.
  std::string LastWait() const { return shown.empty() ? "" : shown.back(); }
};

// One edit that does not end: the starting text, the keys, and what text and screen hold once the
// keys are used up.
struct WaitCase {
  const char* name;
  std::string start;
  std::vector<KeyEvent> keys;
  std::string textAfter;
  std::string whileWaiting;  // the field then the marker column
};

// In whileWaiting the text, the caret and the fill add up to 18 columns: "12.5" is 4, the caret 1
// and the fill 13. A full field has neither caret nor fill, so s17 + "9" is followed directly by
// the marker.
TEST(EditField, EditsAsTheWorkedExamplesShowWhileWaitingForTheNextKey) {
  // One character short of the default maxLen and exactly at it, for the cases on either side of a
  // full field.
  const std::string s17 = "12345678901234567";
  const std::string s18 = "123456789012345678";
  const WaitCase cases[] = {
      {"empty, no key yet", "", {}, "", "_" + Fill(17) + "♦"},
      {"digits and a point", "", Key::Text("12.5"), "12.5", "12.5_" + Fill(13) + "♦"},
      {"Backspace removes the last character",
       "12.5",
       {Key::Backspace()},
       "12.",
       "12._" + Fill(14) + "♦"},
      {"a second point is rejected", "12.", {Key::Char('.')}, "12.", "12._" + Fill(14) + "♦"},
      {"minus only at position 1", "12.", {Key::Char('-')}, "12.", "12._" + Fill(14) + "♦"},
      {"letters, blank and plus are rejected",
       "12.",
       {Key::Char('A'), Key::Space(), Key::Char('+')},
       "12.",
       "12._" + Fill(14) + "♦"},
      {"a first zero vanishes", "", {Key::Char('0')}, "", "_" + Fill(17) + "♦"},
      {"a zero after the minus vanishes", "", Key::Text("-0"), "-", "-_" + Fill(16) + "♦"},
      {"a fraction without its leading zero", "", Key::Text("-.05"), "-.05",
       "-.05_" + Fill(13) + "♦"},
      {"an entry of zero starts empty", "0", {}, "", "_" + Fill(17) + "♦"},
      {"the last free position fills the field", s17, {Key::Char('9')}, s17 + "9", s17 + "9♦"},
      {"a full field replaces its last character", s18, {Key::Char('4')}, s17 + "4", s17 + "4♦"},
      {"Del removes the last character of a full field", s18, {Key::Del()}, s17, s17 + "_♦"},
      {"Del does nothing on a field that is not full", s17, {Key::Del()}, s17, s17 + "_♦"},
      {"Backspace on a full field", s18, {Key::Backspace()}, s17, s17 + "_♦"},
      {"Backspace on an empty field", "", {Key::Backspace()}, "", "_" + Fill(17) + "♦"},
      {"a point into a full field that ends in one",
       s17 + ".",
       {Key::Char('.')},
       s17 + ".",
       s17 + ".♦"},
      {"F2 empties the field and editing goes on", "-3.7", {Key::F(2)}, "", "_" + Fill(17) + "♦"},
      {"keypad digits and point with Num Lock on type",
       "",
       {Key::Keypad('8'), Key::Keypad('.'), Key::Keypad('2'), Key::Keypad('-')},
       "8.2",
       "8.2_" + Fill(14) + "♦"},
      {"Ctrl+H, Ctrl+M and Ctrl+[ do nothing",
       "12",
       {Key::Ctrl('H'), Key::Ctrl('M'), Key::Ctrl('[')},
       "12",
       "12_" + Fill(15) + "♦"},
      {"keys with no meaning in the field do nothing",
       "12",
       {Key::F(3), Key::F(7), Key::Tab(), Key::Home(), Key::End(), Key::Ins(), Key::ShiftF(2),
        Key::KeypadEnter()},
       "12",
       "12_" + Fill(15) + "♦"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    FieldSession field;
    field.text = c.start;
    field.keyboard.Press(c.keys);
    field.Run();
    // A return would mean that some key was taken as an exit key, and the text below would then be
    // the finished entry and not the one being edited.
    EXPECT_FALSE(field.returned) << "no exit key was pressed";
    // The text is seen before the clean-up done on return: "-0" leaves "-" here, while the exit
    // cases show a lone "-" coming back as "0".
    EXPECT_EQ(field.text, c.textAfter);
    EXPECT_EQ(field.LastWait(), c.whileWaiting);
  }
}

// Where the locale writes decimals with a comma, a typed comma (the keypad's decimal key types one
// there) is the point, under the point's rules; anywhere else it does nothing.
TEST(EditField, ATypedCommaIsThePointOnlyWhereTheLocaleWritesDecimalsSo) {
  const KeyEvent keypadComma = CharacterKeyEvent(',', 51);  // what the VT keypad's comma sends
  struct Case {
    const char* name;
    TypedComma comma;
    std::string start;
    std::vector<KeyEvent> keys;
    std::string textAfter;
  };
  // Shared by two rows so that the comma setting is the only difference: the same keys give "1.5"
  // with kDecimalPoint and "15" with kIgnored.
  const std::vector<KeyEvent> oneCommaFive = Key::Text("1,5");
  const Case cases[] = {
      {"a comma between digits", TypedComma::kDecimalPoint, "", oneCommaFive, "1.5"},
      {"a second comma, as a second point", TypedComma::kDecimalPoint, "", Key::Text("1,5,2"),
       "1.52"},
      {"a comma after a point", TypedComma::kDecimalPoint, "", Key::Text("1.5,2"), "1.52"},
      {"a comma first, as a fraction's point", TypedComma::kDecimalPoint, "", Key::Text("-,5"),
       "-.5"},
      {"the keypad's comma", TypedComma::kDecimalPoint, "7", {keypadComma, Key::Char('5')}, "7.5"},
      {"a comma into a full field", TypedComma::kDecimalPoint, "12345678901234567", Key::Text(","),
       "12345678901234567."},
      {"a comma elsewhere does nothing", TypedComma::kIgnored, "", oneCommaFive, "15"},
      {"nor does the keypad's", TypedComma::kIgnored, "7", {keypadComma, Key::Char('5')}, "75"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FieldSession field;
    field.comma = c.comma;
    // The start text matters for a full field: 17 digits leave one free position, and the comma
    // fills it as a point.
    field.text = c.start;
    field.keyboard.Press(c.keys);
    field.Run();
    EXPECT_EQ(field.text, c.textAfter);
  }
}

TEST(EditField, DrawsTheLabelOnceLeftOfTheFieldAndLeavesTheColumnBetweenAlone) {
  FieldSession field;
  // Column 18 lies between the label, which ends in 17, and the field, which starts in 19. The "#"
  // put there must survive both the drawing and the exit.
  field.console.screen.MoveCursor(6, 18);
  field.console.screen.WriteText("#");
  // The check runs inside Run, once "1" has been typed and the editor waits again, so it sees the
  // field with caret, fill and marker still in place.
  field.keyboard.Type("1").Check([&] {
    EXPECT_EQ(RowPicture(field.display.last(), 6),
              std::string(14, ' ') + "N1:#1_" + Fill(16) + "♦" + std::string(43, ' ') + "|");
    // The label is not drawn again: a label overwritten meanwhile stays so.
    field.console.screen.MoveCursor(6, 15);
    // Overwrites the label in columns 15 to 17 while the edit is still going on.
    field.console.screen.WriteText("xxx");
  });
  field.keyboard.Press(Key::Enter());
  field.Run();
  // Reads the console's own screen and not the display, because the editor does not present the
  // screen again after the exit key.
  EXPECT_EQ(RowPicture(field.console.screen, 6),
            std::string(14, ' ') + "xxx#1" + std::string(61, ' ') + "|");
}

struct ExitCase {
  const char* name;
  std::string start;
  std::vector<KeyEvent> keys;
  std::string returnedText;
  // The value 0 is a shorthand, not a scan code: the loop adds Enter to the keys and expects
  // scan::kEnter. It serves rows whose keys come from Key::Text.
  int exitScan;
};

// Leaving the field also settles its value: an empty field, a lone "-" or "." and a zero such as
// "-.000" come back as "0", while "12." and "-.5" keep their form.
TEST(EditField, ReturnsOnAnExitKeyWithTheTextAndLeavesNoFillCaretOrMarker) {
  const ExitCase cases[] = {
      {"Esc", "12.", {Key::Esc()}, "12.", scan::kEsc},
      {"Enter", "12.", {Key::Enter()}, "12.", scan::kEnter},
      {"F5", "12.", {Key::F(5)}, "12.", scan::kF5},
      {"F6", "12.", {Key::F(6)}, "12.", scan::kF6},
      {"F10", "12.", {Key::F(10)}, "12.", scan::kF10},
      {"Up", "12.", {Key::Up()}, "12.", scan::kUp},
      {"Left", "12.", {Key::Left()}, "12.", scan::kLeft},
      {"Right", "12.", {Key::Right()}, "12.", scan::kRight},
      {"Down", "12.", {Key::Down()}, "12.", scan::kDown},
      {"keypad 8 with Num Lock off is Up", "-4", {Key::KeypadNumLockOff('8')}, "-4", scan::kUp},
      {"keypad 2 with Num Lock off is Down", "-4", {Key::KeypadNumLockOff('2')}, "-4", scan::kDown},
      {"keypad 4 with Num Lock off is Left", "-4", {Key::KeypadNumLockOff('4')}, "-4", scan::kLeft},
      {"keypad 6 with Num Lock off is Right",
       "-4",
       {Key::KeypadNumLockOff('6')},
       "-4",
       scan::kRight},
      {"the keypad point with Num Lock off is Del",
       "123456789012345678",
       {Key::KeypadNumLockOff('.'), Key::Enter()},
       "12345678901234567",
       scan::kEnter},
      {"a lone minus returns 0", "", {Key::Char('-'), Key::Enter()}, "0", scan::kEnter},
      {"a lone point returns 0", "", {Key::Char('.'), Key::Down()}, "0", scan::kDown},
      {"a point and zeros return 0", "", Key::Text("-.000"), "0", 0},
      {"an empty field returns 0", "", {Key::F(10)}, "0", scan::kF10},
      {"an entry of zero returns 0", "0", {Key::Up()}, "0", scan::kUp},
      {"a fraction keeps its form", "", Key::Text("-.5"), "-.5", 0},
  };
  // Each case is copied, since the loop may add a key and replace exitScan while the table itself
  // is const.
  for (auto c : cases) {
    SCOPED_TRACE(c.name);
    if (c.exitScan == 0) {
      c.keys.push_back(Key::Enter());
      c.exitScan = scan::kEnter;
    }
    FieldSession field;
    field.text = c.start;
    field.keyboard.Press(c.keys);
    field.Run();
    // The remaining checks only make sense for a finished edit, so a case that never returned
    // stops the test here.
    ASSERT_TRUE(field.returned);
    EXPECT_EQ(field.text, c.returnedText);
    EXPECT_EQ(field.exitScan, c.exitScan);
    // The field and its marker take 18 + 1 = 19 columns, so "12." must be followed by 16 blanks.
    EXPECT_EQ(field.Shown(field.console.screen),
              c.returnedText + std::string(19 - c.returnedText.size(), ' '))
        << "the final text, blanks after it, and the marker erased";
    // A key left in the script would mean that the editor returned before the intended exit key.
    EXPECT_TRUE(field.keyboard.finished());
  }
}

// With maxLen 1 one character already fills the field, so the next accepted one replaces it: "73"
// leaves "3". In "70" the zero takes the place of the 7 and then vanishes as a leading zero, which
// leaves the field empty.
TEST(EditField, AOneCharacterFieldReplacesItsCharacter) {
  struct Case {
    const char* name;
    std::vector<KeyEvent> keys;
    std::string textAfter;
    std::string whileWaiting;
  };
  const Case cases[] = {
      {"a digit fills it", Key::Text("7"), "7", "7♦"},
      {"a second digit replaces the first", Key::Text("73"), "3", "3♦"},
      {"Backspace empties it", {Key::Char('7'), Key::Backspace()}, "", "_♦"},
      {"Del empties it", {Key::Char('7'), Key::Del()}, "", "_♦"},
      {"zero leaves it empty", Key::Text("0"), "", "_♦"},
      {"zero after a digit leaves it empty", Key::Text("70"), "", "_♦"},
      {"a minus into the empty field", Key::Text("-"), "-", "-♦"},
      {"a minus replaces a digit", Key::Text("7-"), "-", "-♦"},
      {"a point after a point is rejected", Key::Text(".."), ".", ".♦"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    FieldSession field;
    // The label has 34 characters and ends one column before the gap, so it runs from column 22 to
    // 55, with the field in 57 and the marker in 58.
    field.label = "Enter number of places for output:";
    field.maxLen = 1;
    field.row = 23;
    field.col = 57;
    field.keyboard.Press(c.keys);
    field.Run();
    EXPECT_FALSE(field.returned);
    EXPECT_EQ(field.text, c.textAfter);
    EXPECT_EQ(field.LastWait(), c.whileWaiting);
    // The whole row is compared: 21 blanks, 34 for the label, 1 for the gap, 2 for field and
    // marker and 22 blanks make 80 columns.
    EXPECT_EQ(RowPicture(field.display.last(), 23),
              std::string(21, ' ') + "Enter number of places for output: " + field.LastWait() +
                  std::string(22, ' ') + "|");
  }

  // The loop above never leaves the field, so the return value of a one-character field is checked
  // apart.
  FieldSession minusThenEnter;
  minusThenEnter.maxLen = 1;
  minusThenEnter.keyboard.Press({Key::Char('-'), Key::Enter()});
  minusThenEnter.Run();
  ASSERT_TRUE(minusThenEnter.returned);
  EXPECT_EQ(minusThenEnter.text, "0");
}

TEST(EditField, ShowsTheMarkerOnlyWhileWaitingAndTheCaretOnlyInAFieldNotFull) {
  FieldSession field;
  field.text = "12345678901234567";
  // Four keys make four waits: the 8 fills the field, the 9 replaces it, Backspace frees a
  // position and Enter leaves.
  field.keyboard.Type("89").Press(Key::Backspace()).Press(Key::Enter());
  field.Run();
  ASSERT_TRUE(field.returned);
  const std::vector<std::string> expected = {
      "12345678901234567_♦",  // caret on the one free position
      "123456789012345678♦",  // full: no caret
      "123456789012345679♦",  // the 9 replaced the 8
      "12345678901234567_♦",
  };
  EXPECT_EQ(field.shown, expected);
  // The last key returns without another present, so a count of 5 would mean a needless redraw or
  // one after the exit.
  EXPECT_EQ(field.display.presentCount(), 4) << "the screen is shown once per key awaited";
}

// Positions count from 1: in "abc", 1 removes the "a" and 3 the "c". Zero, a negative position and
// 4, one past the end, leave the text as it was.
TEST(DeleteCharAt, RemovesOnlyAPositionInsideTheText) {
  struct Case {
    int pos;
    std::string after;
  };
  // The list takes its element type from the first entry, which is why that one alone spells out
  // Case.
  for (const Case& c : {Case{0, "abc"}, {1, "bc"}, {2, "ac"}, {3, "ab"}, {4, "abc"}, {-1, "abc"}}) {
    SCOPED_TRACE(c.pos);
    std::string text = "abc";
    DeleteCharAt(text, c.pos);
    EXPECT_EQ(text, c.after);
  }
}

// Positions count from 1 here too, so 2 puts the "x" between "a" and "b". Position 4 is just past
// "abc" and appends, and 9 appends as well without padding the gap.
TEST(InsertCharAt, InsertsBeforeThePositionAndAppendsPastTheEnd) {
  struct Case {
    int pos;
    std::string after;
  };
  for (const Case& c : {Case{1, "xabc"}, {2, "axbc"}, {4, "abcx"}, {9, "abcx"}}) {
    SCOPED_TRACE(c.pos);
    std::string text = "abc";
    InsertCharAt("x", text, c.pos);
    EXPECT_EQ(text, c.after);
  }
  // In an empty text position 1 is already past the end, which is the case of the first character
  // typed into a field.
  std::string empty;
  InsertCharAt("7", empty, 1);
  EXPECT_EQ(empty, "7");
}

}  // namespace
}  // namespace quorvel
