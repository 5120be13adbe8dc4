#include "screens/precision_dialog.h"

#include "console/center_text.h"
#include "console/console.h"
#include "editor/edit_field.h"
#include "numeric/number_text.h"

namespace quorvel {

// The line that tells the user how results are rounded; 30 characters for 0 to 9 places.
std::string PrecisionLine(std::int16_t places) {
  return "Output is rounded to" + FormatInteger(places) + " places.";
}

// Shows the current places, reads one character and stores its value, whichever key ended the
// field: Esc keeps what was typed rather than bringing the old value back.
void AskPrecision(Session& session) {
  AppState& state = session.state;
  Screen& screen = session.console.screen;
  CenterText(screen, PrecisionLine(state.places), 21);
  CenterText(screen, "Type number between 1 and 9, then [RETURN] to accept", 25);
  std::string text;
  int exitScan = 0;
  EditField(session.console, "Enter number of places for output:", text, 1, 23, 57,
            state.typedComma, exitScan);
  // The field holds one character, so the value is a whole number from 0 to 9; an empty field,
  // "-" or "." come back as "0".
  state.places = NearestInteger(ParseNumber(text));
  BlankScreenRow(screen, 23);
  BlankScreenRow(screen, 21);
}

}  // namespace quorvel
