#include "app/main_loop.h"

#include <string>
#include <vector>

#include "console/key_event.h"
#include "editor/edit_field.h"
#include "editor/pasted_numbers.h"
#include "numeric/plain_number.h"
#include "screens/calculate.h"
#include "screens/entry_screen.h"
#include "screens/sketch_panel.h"

namespace quorvel {
namespace {

constexpr int kMaxLen = static_cast<int>(kEntryLength);

// Types a paste into the fields from the active one on, each number followed by Enter's move, or
// shows why nothing was typed until the next key.
void TakePaste(Session& session, const Paste& paste) {
  AppState& state = session.state;
  Screen& screen = session.console.screen;
  std::vector<PasteField> fields;
  for (int field = state.activeField; field <= 6; ++field)
    fields.push_back({state.labels[FieldAt(state, field).labelIndex], state.entries[field]});
  const PasteOutcome outcome = PasteIntoFields(paste, fields, kMaxLen);
  if (!outcome.refusal.empty()) {
    ShowNotice(session.console, outcome.refusal);
    return;
  }
  for (std::size_t i = 0; i < outcome.texts.size(); ++i) {
    const int field = state.activeField;
    state.entries[field] = outcome.texts[i];
    if (i + 1 == outcome.texts.size())
      break;  // the last field filled stays active, its text as typed
    const EntryField place = FieldAt(state, field);
    ShowEndedField(screen, state.entries[field], kMaxLen, place.row, place.textCol);
    state.activeField = static_cast<std::int16_t>(field + 1);
  }
}

}  // namespace

int MainLoop(Session& session) {
  AppState& state = session.state;
  Console& console = session.console;
  int exitScan = 0;
  PasteHandling pasting;
  ShowSketch(session);
  while (true) {
    const EntryField place = FieldAt(state, state.activeField);
    pasting.received.reset();
    EditField(console, state.labels[place.labelIndex], state.entries[state.activeField], kMaxLen,
              place.row, place.textCol, state.typedComma, exitScan, &pasting);
    if (pasting.received) {
      TakePaste(session, *pasting.received);
      ShowSketch(session);
      continue;
    }
    const int field = state.activeField;
    switch (exitScan) {
      case scan::kUp:
        if (field >= 3)
          state.activeField = static_cast<std::int16_t>(field - 2);
        break;
      case scan::kDown:
        if (field <= 4)
          state.activeField = static_cast<std::int16_t>(field + 2);
        break;
      case scan::kLeft:
        if (field % 2 == 0)
          state.activeField = static_cast<std::int16_t>(field - 1);
        break;
      case scan::kRight:
        if (field % 2 == 1)
          state.activeField = static_cast<std::int16_t>(field + 1);
        break;
      case scan::kEnter:
        state.activeField = static_cast<std::int16_t>(field == 6 ? 1 : field + 1);
        break;
      case scan::kEsc:
        // Shown once more so the user is left with a clear screen, not the last entry screen.
        console.screen.ClearScreen();
        console.display.PresentPanel({});
        console.display.Present(console.screen);
        return 0;
      case scan::kF10:
        Calculate(session);
        DrawEntryScreen(session);
        break;
      case scan::kF5:
        ClearAll(session);
        break;
      case scan::kF6:
        ToggleLabels(state);
        DrawEntryScreen(session);
        break;
      default:
        break;
    }
    // A field was left or a command ran: the points may have changed, a typed key never gets
    // here.
    ShowSketch(session);
  }
}

}  // namespace quorvel
