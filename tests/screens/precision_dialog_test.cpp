/*
 * Checks the dialog that asks for the number of decimal places: how it looks while waiting, what
 * it leaves on the screen and what it stores in the state. AskPrecision is called directly,
 * without the results screen around it, after its keys have been queued. Whichever key ends the
 * field, its content becomes the new number of places.
 */
#include "screens/precision_dialog.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "results_fixture.h"
#include "support/keys.h"
#include "support/screen_picture.h"

namespace quorvel {
namespace {

// Rows 21 to 25; the field is one character wide, so the caret is followed directly by the
// diamond.
constexpr char kDialog[] = R"(
                        Output is rounded to 4 places.                          |
                                                                                |
                     Enter number of places for output: _♦                      |
                                                                                |
             Type number between 1 and 9, then [RETURN] to accept               |
)";

TEST_F(ResultsTest, ThePrecisionDialogShowsThePlacesAndAnEmptyOneCharacterField) {
  keyboard.Check([&] { EXPECT_TRUE(ShowsPicture(shown(), kDialog, 21)); }).Press(Key::Enter());
  AskPrecision(session);
  EXPECT_EQ(RowPicture(console.screen, 21), BlankRowPicture());
  EXPECT_EQ(RowPicture(console.screen, 23), BlankRowPicture());
  EXPECT_EQ(RowPicture(console.screen, 25),
            "             Type number between 1 and 9, then [RETURN] to accept               |")
      << "the prompt stays for the results screen to blank";
}

TEST_F(ResultsTest, ThePrecisionDialogStoresWhatTheFieldHoldsWhicheverKeyEndsIt) {
  struct Case {
    const char* what;
    std::vector<KeyEvent> keys;
    std::int16_t places;
  };
  // A full field takes a new digit in place of the old one, so 7 then 3 gives 3. Content without a
  // digit counts as 0.
  const Case cases[] = {
      {"Enter at once gives 0 (no range check)", {Key::Enter()}, 0},
      {"Esc stores the field too, not the old value", {Key::Char('6'), Key::Esc()}, 6},
      {"Esc at once gives 0", {Key::Esc()}, 0},
      {"a second digit replaces the first", {Key::Char('7'), Key::Char('3'), Key::Enter()}, 3},
      {"a lone minus is 0", {Key::Char('-'), Key::Enter()}, 0},
      {"a lone point is 0", {Key::Char('.'), Key::Enter()}, 0},
      {"F5 ends the field", {Key::Char('9'), Key::F(5)}, 9},
      {"F6 ends the field", {Key::Char('1'), Key::F(6)}, 1},
      {"F10 ends the field", {Key::Char('5'), Key::F(10)}, 5},
      {"an arrow ends the field", {Key::Char('2'), Key::Up()}, 2},
      {"Backspace empties the field", {Key::Char('8'), Key::Backspace(), Key::Enter()}, 0},
      {"letters are not taken", {Key::Char('x'), Key::Char('8'), Key::Enter()}, 8},
      {"a paste is dropped whole", {PasteEvent("7\r"), Key::Char('2'), Key::Enter()}, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // No case expects 4, so a dialog that stored nothing would fail.
    state.places = 4;
    keyboard.Press(c.keys);
    AskPrecision(session);
    EXPECT_EQ(state.places, c.places);
    // The keyboard is shared by the cases; a key left unread would go to the next one.
    EXPECT_TRUE(keyboard.finished());
  }
}

}  // namespace
}  // namespace quorvel
