#include "results/calculate.h"

#include "results/results_screen.h"
#include "solver/circle.h"

namespace quorvel {

// Solves for the circle once, then shows the results again after every change of places.
void Calculate(Session& session) {
  SolveCircle(session.state);
  do {
    session.state.redisplay = 0;
    ShowResults(session);
  } while (session.state.redisplay == 1);
}

}  // namespace quorvel
