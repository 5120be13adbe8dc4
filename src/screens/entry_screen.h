#pragma once

#include <string_view>

#include "console/screen.h"
#include "screens/app_state.h"
#include "screens/session.h"

namespace quorvel {

// Where one of the six entry fields stands and which label it carries.
struct EntryField {
  int row;         // screen row of the label and the text
  int labelCol;    // first column of the label
  int textCol;     // first column of the entry text
  int labelIndex;  // index into AppState::labels
};

// The place of field 1..6 in the grid: odd fields on the left, even on the right, one row per
// point.
EntryField FieldAt(const AppState& state, int field);

// Clears the screen, draws the whole entry screen from the state and makes field 1 active.
void DrawEntryScreen(Session& session);

// F5: empties the six entries and redraws the entry screen.
void ClearAll(Session& session);

// Switches between the N/E and the X/Y label sets; the caller redraws.
void ToggleLabels(AppState& state);

}  // namespace quorvel
