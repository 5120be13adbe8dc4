#include "solver/circle.h"

#include <cmath>
#include <string>

#include "console/extended.h"
#include "console/fault.h"
#include "console/number_text.h"
#include "solver/power.h"

namespace quorvel {

namespace {

// The two points, 1 to 3, whose perpendicular bisector is equation 12, 13 or 23.
struct PointPair {
  int p;
  int q;
};

// The points of an equation number; any other number is a programming error.
PointPair PointsOf(int equation) {
  switch (equation) {
    case 12:
      return {1, 2};
    case 13:
      return {1, 3};
    case 23:
      return {2, 3};
    default:
      throw Fault("no bisector equation " + std::to_string(equation));
  }
}

// The first coordinate of point 1, 2 or 3.
double FirstOf(const AppState& state, int point) {
  return point == 1 ? state.a1 : point == 2 ? state.a2 : state.a3;
}

// The second coordinate of point 1, 2 or 3.
double SecondOf(const AppState& state, int point) {
  return point == 1 ? state.b1 : point == 2 ? state.b2 : state.b3;
}

// The first coordinate difference of an equation, formed afresh from the stored coordinates.
Extended DeltaA(const AppState& state, int equation) {
  const PointPair pair = PointsOf(equation);
  return Extended{FirstOf(state, pair.p)} - FirstOf(state, pair.q);
}

// The second coordinate difference of an equation, formed afresh from the stored coordinates.
Extended DeltaB(const AppState& state, int equation) {
  const PointPair pair = PointsOf(equation);
  return Extended{SecondOf(state, pair.p)} - SecondOf(state, pair.q);
}

// The stored right-hand side of an equation.
double SumOf(const AppState& state, int equation) {
  switch (equation) {
    case 12:
      return state.k12;
    case 13:
      return state.k13;
    default:
      PointsOf(equation);  // rejects anything but 23
      return state.k23;
  }
}

// The right-hand side of the bisector of (ap, bp) and (aq, bq), in exactly this grouping: the
// difference of the squares of the first coordinates, plus that of the second, halved.
double BisectorSum(double ap, double aq, double bp, double bq) {
  return static_cast<double>(((Power(ap, 2) - Power(aq, 2)) + (Power(bp, 2) - Power(bq, 2))) / 2);
}

}  // namespace

// Entries map to coordinates in field order: point 1 first and second, then points 2 and 3.
void ReadEntries(AppState& state) {
  state.a1 = ParseNumber(state.entries[1]);
  state.b1 = ParseNumber(state.entries[2]);
  state.a2 = ParseNumber(state.entries[3]);
  state.b2 = ParseNumber(state.entries[4]);
  state.a3 = ParseNumber(state.entries[5]);
  state.b3 = ParseNumber(state.entries[6]);
}

// The three right-hand sides, each rounded to double when stored.
void PrepareSums(AppState& state) {
  state.k12 = BisectorSum(state.a1, state.a2, state.b1, state.b2);
  state.k13 = BisectorSum(state.a1, state.a3, state.b1, state.b3);
  state.k23 = BisectorSum(state.a2, state.a3, state.b2, state.b3);
}

// Cramer's rule for the first coordinate, then back-substitution into equation q, whose second
// coordinate difference the selection has checked to be non-zero. Each result is rounded when
// stored and later formulas read the stored value, so the tests and the quotients see exactly
// the doubles that are kept.
void SolveVariant(AppState& state, int p, int q) {
  state.det = static_cast<double>(DeltaA(state, p) * DeltaB(state, q) -
                                  DeltaA(state, q) * DeltaB(state, p));
  if (state.det == 0) {
    state.noSolution = 1;
    state.centerA = 0;
    state.centerB = 0;
    state.radius = 0;
    return;
  }
  state.centerA = static_cast<double>(
      (DeltaB(state, q) * SumOf(state, p) - DeltaB(state, p) * SumOf(state, q)) / state.det);
  state.centerB =
      static_cast<double>((SumOf(state, q) - DeltaA(state, q) * state.centerA) / DeltaB(state, q));
  // Always measured from point 1, whichever pair gave the centre.
  state.radius = static_cast<double>(std::sqrt(Power(Extended{state.a1} - state.centerA, 2) +
                                               Power(Extended{state.b1} - state.centerB, 2)));
  state.noSolution = 0;
}

// The pair is chosen by which coordinate differences are non-zero, so that the divisor of the
// back-substitution is never zero; when no pair qualifies the last results are left as they
// were and only noSolution says that there is no circle.
void SolveCircle(AppState& state) {
  ReadEntries(state);
  PrepareSums(state);
  state.noSolution = 0;
  if (DeltaA(state, 12) != 0 && DeltaB(state, 13) != 0) {
    SolveVariant(state, 12, 13);
  } else if (DeltaA(state, 12) != 0 && DeltaB(state, 23) != 0) {
    SolveVariant(state, 12, 23);
  } else if (DeltaA(state, 13) != 0 && DeltaB(state, 12) != 0) {
    SolveVariant(state, 13, 12);
  } else {
    state.noSolution = 1;
  }
}

}  // namespace quorvel
