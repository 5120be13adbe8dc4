#include "solver/circle.h"

#include <string>

#include "base/fault.h"
#include "numeric/extended.h"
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

const Point& PointAt(const Triangle& points, int point) {
  return points[static_cast<std::size_t>(point - 1)];
}

// The first coordinate difference of an equation, formed afresh from the stored coordinates.
Extended DeltaA(const Triangle& points, int equation) {
  const PointPair pair = PointsOf(equation);
  return Extended{PointAt(points, pair.p).a} - PointAt(points, pair.q).a;
}

// The second coordinate difference of an equation, formed afresh from the stored coordinates.
Extended DeltaB(const Triangle& points, int equation) {
  const PointPair pair = PointsOf(equation);
  return Extended{PointAt(points, pair.p).b} - PointAt(points, pair.q).b;
}

// The stored right-hand side of an equation.
double SumOf(const BisectorSums& sums, int equation) {
  switch (equation) {
    case 12:
      return sums.k12;
    case 13:
      return sums.k13;
    default:
      PointsOf(equation);  // rejects anything but 23
      return sums.k23;
  }
}

// The right-hand side of the bisector of points p and q, relative to point 1, in exactly this
// grouping: the difference of the squares of the first coordinates, plus that of the second,
// halved. Each relative coordinate is the difference of two doubles, which the extended format
// holds exactly whenever the points are near each other.
double BisectorSum(const Triangle& points, int p, int q) {
  const Point& origin = points[0];
  const Extended ap = Extended{PointAt(points, p).a} - origin.a;
  const Extended aq = Extended{PointAt(points, q).a} - origin.a;
  const Extended bp = Extended{PointAt(points, p).b} - origin.b;
  const Extended bq = Extended{PointAt(points, q).b} - origin.b;
  return static_cast<double>(((Power(ap, 2) - Power(aq, 2)) + (Power(bp, 2) - Power(bq, 2))) / 2);
}

// The three sums, each rounded to double when stored.
BisectorSums PrepareSums(const Triangle& points) {
  return {BisectorSum(points, 1, 2), BisectorSum(points, 1, 3), BisectorSum(points, 2, 3)};
}

// Solves bisector equations p and q (each 12, 13 or 23, p != q) for the centre and the radius:
// Cramer's rule for the first coordinate, then back-substitution into equation q, whose second
// coordinate difference the selection has checked to be non-zero. The determinant is rounded
// when stored and tested as stored, with no tolerance. The centre is found relative to point 1
// and kept in extended until point 1 is added back, so that the radius, always measured from
// point 1, is the length of the relative centre before anything is rounded.
CircleSolution SolveVariant(const Triangle& points, const BisectorSums& sums, int p, int q) {
  CircleSolution solution;
  solution.sums = sums;
  solution.det = static_cast<double>(DeltaA(points, p) * DeltaB(points, q) -
                                     DeltaA(points, q) * DeltaB(points, p));
  if (solution.det == 0) {
    solution.outcome = CircleOutcome::kZeroDeterminant;
    return solution;
  }
  const Extended relativeA =
      (DeltaB(points, q) * SumOf(sums, p) - DeltaB(points, p) * SumOf(sums, q)) / solution.det;
  const Extended relativeB = (SumOf(sums, q) - DeltaA(points, q) * relativeA) / DeltaB(points, q);
  solution.centerA = static_cast<double>(points[0].a + relativeA);
  solution.centerB = static_cast<double>(points[0].b + relativeB);
  solution.radius = static_cast<double>(Sqrt(Power(relativeA, 2) + Power(relativeB, 2)));
  solution.outcome = CircleOutcome::kCircle;
  return solution;
}

}  // namespace

// The pair is chosen by which coordinate differences are non-zero, so that the divisor of the
// back-substitution is never zero.
CircleSolution SolveCircle(const Triangle& points) {
  const BisectorSums sums = PrepareSums(points);
  if (DeltaA(points, 12) != 0 && DeltaB(points, 13) != 0) {
    return SolveVariant(points, sums, 12, 13);
  }
  if (DeltaA(points, 12) != 0 && DeltaB(points, 23) != 0) {
    return SolveVariant(points, sums, 12, 23);
  }
  if (DeltaA(points, 13) != 0 && DeltaB(points, 12) != 0) {
    return SolveVariant(points, sums, 13, 12);
  }
  CircleSolution solution;
  solution.sums = sums;
  return solution;
}

}  // namespace quorvel
