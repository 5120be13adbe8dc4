#include "screens/sketch_panel.h"

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "console/console.h"
#include "numeric/number_text.h"
#include "screens/app_state.h"
#include "screens/calculate.h"
#include "screens/curve_element_texts.h"
#include "screens/printer_channel.h"
#include "sketch/draw_sketch.h"
#include "solver/curve.h"

namespace quorvel {
namespace {

// The solver's answer stands for the entries only while they read as the points it was given.
bool SolvedForTheseEntries(const AppState& state) {
  const double read[6] = {state.a1, state.b1, state.a2, state.b2, state.a3, state.b3};
  for (int field = 1; field <= 6; ++field) {
    const double value = ParseNumber(state.entries[field]);
    // Compared bit for bit in effect: a changed entry that reads as the same number changes
    // nothing the solver saw.
    if (!(value == read[field - 1]))
      return false;
  }
  return true;
}

AxisLabels AxisLabelsOf(const AppState& state) {
  return state.xyMode == 0 ? AxisLabels::kNorthEast : AxisLabels::kXY;
}

SketchInput InputOf(const Session& session) {
  const AppState& state = session.state;
  SketchInput input;
  for (int field = 1; field <= 6; ++field)
    input.entries[static_cast<std::size_t>(field - 1)] = state.entries[field];
  input.labels = AxisLabelsOf(state);
  if (session.calculated && SolvedForTheseEntries(state)) {
    if (state.noSolution == 0)
      input.solution = {SketchSolution::Kind::kCircle, state.centerA, state.centerB, state.radius};
    else
      input.solution.kind = SketchSolution::Kind::kOneLine;
  }
  input.status = session.printer.outcome();
  return input;
}

// The elements of the circle the sketch shows, from the stored points, centre and radius; none
// while it shows no circle.
std::optional<CurveElements> ElementsShown(const AppState& state, const SketchInput& input) {
  if (input.solution.kind != SketchSolution::Kind::kCircle)
    return std::nullopt;
  return CurveElementsOf(PointsOf(state), state.centerA, state.centerB, state.radius,
                         AxisLabelsOf(state));
}

}  // namespace

void ShowSketch(Session& session) {
  const AppState& state = session.state;
  SketchInput input = InputOf(session);
  const std::optional<CurveElements> elements = ElementsShown(state, input);
  // The texts are made when the panel is drawn, as only then is it known whether the terminal
  // shows Unicode.
  session.console.display.PresentPanel([input = std::move(input), elements, places = state.places,
                                        labels = AxisLabelsOf(state)](
                                           int width, int height, bool unicode, double cellAspect) {
    SketchInput shown = input;
    if (elements)
      shown.elements = CurveElementTexts(*elements, places, labels, unicode);
    const SketchGrid grid = DrawSketch(
        shown, width, height, unicode ? SketchGlyphs::kUnicode : SketchGlyphs::kAscii, cellAspect);
    std::vector<std::u32string> rows;
    for (int row = 0; row < grid.height(); ++row)
      rows.push_back(grid.Row(row));
    return rows;
  });
}

}  // namespace quorvel
