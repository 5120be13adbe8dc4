#include "screens/calculate.h"

#include "numeric/number_text.h"
#include "screens/results_screen.h"
#include "screens/sketch_panel.h"

namespace quorvel {

// Entries map to coordinates in field order: point 1 first and second, then points 2 and 3.
void ReadEntries(AppState& state) {
  state.a1 = ParseNumber(state.entries[1]);
  state.b1 = ParseNumber(state.entries[2]);
  state.a2 = ParseNumber(state.entries[3]);
  state.b2 = ParseNumber(state.entries[4]);
  state.a3 = ParseNumber(state.entries[5]);
  state.b3 = ParseNumber(state.entries[6]);
}

Triangle PointsOf(const AppState& state) {
  return {Point{state.a1, state.b1}, Point{state.a2, state.b2}, Point{state.a3, state.b3}};
}

void StoreSolution(AppState& state, const CircleSolution& solution) {
  if (solution.outcome == CircleOutcome::kNoPair) {
    state.noSolution = 1;
    return;
  }
  state.centerA = solution.centerA;
  state.centerB = solution.centerB;
  state.radius = solution.radius;
  state.noSolution = solution.outcome == CircleOutcome::kCircle ? 0 : 1;
}

// Solves for the circle once, then shows the results again after every change of places.
void Calculate(Session& session) {
  ReadEntries(session.state);
  StoreSolution(session.state, SolveCircle(PointsOf(session.state)));
  session.calculated = true;
  do {
    session.state.redisplay = 0;
    ShowSketch(session);
    ShowResults(session);
  } while (session.state.redisplay == 1);
}

}  // namespace quorvel
