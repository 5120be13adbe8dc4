#pragma once

#include <array>

namespace quorvel {

// One point: its first coordinate (N or X) and its second (E or Y).
struct Point {
  double a = 0;
  double b = 0;
};

// Points 1, 2 and 3, in field order.
using Triangle = std::array<Point, 3>;

// The right-hand sides of the bisector equations 12, 13 and 23, in coordinates relative to
// point 1: the sums of squares of large coordinates that differ little would cancel most of
// their digits.
struct BisectorSums {
  double k12 = 0;
  double k13 = 0;
  double k23 = 0;
};

enum class CircleOutcome {
  kCircle,           // centre and radius found
  kZeroDeterminant,  // the chosen pair is singular: the points are on one line
  kNoPair,           // no pair of equations qualifies: the points share a coordinate
};

// What the solver found for one triangle.
struct CircleSolution {
  BisectorSums sums;
  CircleOutcome outcome = CircleOutcome::kNoPair;
  double det = 0;      // of the pair used; meaningless for kNoPair
  double centerA = 0;  // the centre and the radius: 0 for kZeroDeterminant, meaningless for kNoPair
  double centerB = 0;
  double radius = 0;
};

// The whole computation of F10: forms the sums, picks the equation pair and solves it, or says
// that no pair qualifies.
CircleSolution SolveCircle(const Triangle& points);

}  // namespace quorvel
