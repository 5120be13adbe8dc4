#include "app/main_loop.h"

#include "app/entry_screen.h"
#include "console/key_event.h"
#include "editor/edit_field.h"
#include "numeric/plain_number.h"
#include "results/calculate.h"

namespace quorvel {

// Edits the active field and acts on the key that ended it, until Esc.
int MainLoop(Session& session) {
  constexpr int kMaxLen = static_cast<int>(kEntryLength);
  AppState& state = session.state;
  Console& console = session.console;
  int exitScan = 0;
  while (true) {
    const EntryField place = FieldAt(state, state.activeField);
    EditField(console, state.labels[place.labelIndex], state.entries[state.activeField], kMaxLen,
              place.row, place.textCol, exitScan);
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
  }
}

}  // namespace quorvel
