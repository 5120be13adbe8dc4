#include "screens/results_screen.h"

#include <string>

#include "console/center_text.h"
#include "console/console.h"
#include "console/key_event.h"
#include "screens/precision_dialog.h"
#include "screens/report.h"
#include "screens/screen_rows.h"
#include "screens/sketch_panel.h"
#include "solver/result_text.h"

namespace quorvel {

namespace {

// A result rounded to the current places, followed by its blank; WriteLine ends the row with it.
void WriteResult(Screen& screen, double value, std::int16_t places) {
  screen.WriteLine(FormatRounded(value, places) + " ");
}

// Draws the centre and the radius with their key help.
void DrawResults(Screen& screen, const AppState& state) {
  CenterText(screen, "Center of circle is at:", state.topRow + 6);
  screen.MoveCursor(state.topRow + 8, state.leftCol);
  screen.WriteText(state.labels[4] + " ");
  WriteResult(screen, state.centerA, state.places);
  screen.MoveCursor(state.topRow + 8, state.rightCol);
  screen.WriteText(state.labels[8] + " ");
  WriteResult(screen, state.centerB, state.places);
  screen.MoveCursor(state.topRow + 10, state.leftCol);
  screen.WriteText("Radius = ");
  WriteResult(screen, state.radius, state.places);
  CenterText(screen, PrecisionLine(state.places), 23);
  CenterText(screen, "[F3] Change precision    [F7] Print    [ESC] Continue...", 25);
}

// Lets the user ready the printer, then prints. Any key goes ahead, Esc too: the prompt offers
// no way back.
void PrintAfterPrompt(Session& session) {
  Screen& screen = session.console.screen;
  CenterText(screen, "Prepare printer and hit any key to continue...", 25);
  GetKey(session.console);
  BlankScreenRow(screen, 25);
  CenterText(screen, "Printing...", 25);
  // Nothing else shows the screen until the next key is awaited, and a slow printer would
  // otherwise leave the prompt standing while it prints.
  session.console.display.Present(screen);
  PrintReport(session);
  ShowSketch(session);
}

}  // namespace

// Shows the outcome of the calculation and acts on one key.
void ShowResults(Session& session) {
  AppState& state = session.state;
  Screen& screen = session.console.screen;
  ClearResultRows(screen, state.topRow);
  BlankScreenRow(screen, 25);
  if (state.noSolution != 0) {
    CenterText(screen, "Error in entries, points may all be on same line", state.topRow + 12);
    CenterText(screen, "[ESC] Continue...", 25);
  } else {
    DrawResults(screen, state);
  }
  const KeyEvent key = GetKey(session.console);
  BlankScreenRow(screen, 23);
  BlankScreenRow(screen, 25);
  // Only the scan code counts: a letter or Enter closes the screen like Esc.
  if (key.scanCode == scan::kF7) {
    // There is nothing to print without a centre.
    if (state.noSolution == 0)
      PrintAfterPrompt(session);
  } else if (key.scanCode == scan::kF3) {
    // The error screen takes F3 too, though its key help does not offer it.
    AskPrecision(session);
    state.redisplay = 1;
  }
  ClearResultRows(screen, state.topRow);
}

}  // namespace quorvel
