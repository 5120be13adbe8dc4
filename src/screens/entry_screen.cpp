#include "screens/entry_screen.h"

#include <array>
#include <string>
#include <string_view>

#include "console/center_text.h"
#include "console/console.h"

namespace quorvel {
namespace {

constexpr std::string_view kKeyHelp =
    "[F2] Clear  [F5] Clear all  [F6] N,E or X,Y  [F10] Calculate  [ESC] Quit";

constexpr std::array<const char*, 8> kNorthEast = {
    "N1:", "N2:", "N3:", "N4:", "E1:", "E2:", "E3:", "E4:"};
constexpr std::array<const char*, 8> kXY = {"X1:", "X2:", "X3:", "X4:", "Y1:", "Y2:", "Y3:", "Y4:"};

}  // namespace

// Where field 1..6 stands: odd fields on the left, even on the right, one row per point.
EntryField FieldAt(const AppState& state, int field) {
  const bool left = field % 2 == 1;
  const int point = (field + 1) / 2;
  const int labelCol = left ? state.leftCol : state.rightCol;
  return EntryField{
      .row = state.topRow + 2 * (point - 1),
      .labelCol = labelCol,
      .textCol = labelCol + 4,
      .labelIndex = left ? point : 4 + point,
  };
}

// Draws the entry screen afresh from the state, with field 1 active.
void DrawEntryScreen(Session& session) {
  AppState& state = session.state;
  Screen& screen = session.console.screen;
  screen.ClearScreen();
  const std::string doubleLine(20, '\xCD');
  CenterText(screen, doubleLine + " Quorvel " + state.titleSuffix + doubleLine, 1);
  const std::string diamonds(5, '\x04');
  CenterText(screen, diamonds + " Enter Coordinates of three points: " + diamonds,
             state.topRow - 2);
  CenterText(screen, kKeyHelp, 25);
  state.activeField = 1;
  for (int field = 1; field <= 6; ++field) {
    const EntryField place = FieldAt(state, field);
    screen.MoveCursor(place.row, place.labelCol);
    screen.WriteText(state.labels[place.labelIndex] + " ");
    screen.WriteLine(state.entries[field]);
  }
}

// Empties the six entries and redraws.
void ClearAll(Session& session) {
  for (int field = 1; field <= 6; ++field)
    session.state.entries[field].clear();
  DrawEntryScreen(session);
}

// Switches to the other label set.
void ToggleLabels(AppState& state) {
  state.xyMode = state.xyMode == 0 ? 1 : 0;
  const auto& set = state.xyMode == 0 ? kNorthEast : kXY;
  for (int index = 1; index <= 8; ++index)
    state.labels[index] = set[static_cast<std::size_t>(index - 1)];
}

}  // namespace quorvel
