#pragma once

// Triangles over the whole range the curve's elements must hold on: central angles from 1e-9
// degrees to just below 360, radii from 1e-3 to 1e15, survey coordinates far from the origin
// with small radii, and the angles where the formulas are hardest (near 0, 90, 180, 270, 360).
// Points are placed on a circle in long double and rounded to double, as entries would be; the
// solver then finds its own centre and radius from them.

#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

#include "solver/circle.h"

namespace quorvel::curve_sweep {

struct SweepCase {
  Triangle points;
  long double radius;        // of the circle the points were placed on
  long double deltaDegrees;  // the arc they were placed on, before rounding
};

// 10 to a uniform power from `low` to `high`.
inline long double LogUniform(std::mt19937_64& random, double low, double high) {
  std::uniform_real_distribution<double> power(low, high);
  return std::pow(10.0L, static_cast<long double>(power(random)));
}

// The central angle in degrees: spread evenly on a logarithmic scale from 1e-9 to 360, or close
// to one of the hard angles.
inline long double Delta(std::mt19937_64& random) {
  const int kind = static_cast<int>(random() % 8);
  const long double near = LogUniform(random, -9, -1);
  const long double side = random() % 2 == 0 ? 1 : -1;
  switch (kind) {
    case 0:
      return 180 + side * near;
    case 1:
      return 360 - near;
    case 2:
      return 90 + side * near;
    case 3:
      return 270 + side * near;
    case 4:
      return LogUniform(random, -9, -3);
    default:
      return 360 * LogUniform(random, -11.6, 0) * (1 - 1e-12L);
  }
}

// The points of an arc of `deltaDegrees` on a circle of `radius`, point 1 at `start`, point 2 at
// `fraction` of the way, turning counter-clockwise in (a, b) or the other way.
inline Triangle Arc(long double centerA, long double centerB, long double radius,
                    long double startRadians, long double deltaDegrees, long double fraction,
                    bool counterClockwise) {
  const long double pi = 3.14159265358979323846264338327950288L;
  const long double delta = deltaDegrees * pi / 180 * (counterClockwise ? 1 : -1);
  Triangle points;
  const long double angles[] = {startRadians, startRadians + fraction * delta,
                                startRadians + delta};
  for (std::size_t i = 0; i < 3; ++i) {
    points[i] = {static_cast<double>(centerA + radius * std::cos(angles[i])),
                 static_cast<double>(centerB + radius * std::sin(angles[i]))};
  }
  return points;
}

// `count` triangles, a third of each kind: anywhere, with point 1 near the origin and the centre
// as far as the radius puts it; survey coordinates (northings near 5e6, eastings near 5e5) with
// radii from 1e-3 to 1e4, rounded to the millimetre where the radius allows; and the centre at
// the origin.
inline std::vector<SweepCase> Cases(std::size_t count, std::uint64_t seed) {
  std::mt19937_64 random(seed);
  std::uniform_real_distribution<double> unit(0, 1);
  const long double pi = 3.14159265358979323846264338327950288L;
  std::vector<SweepCase> cases;
  cases.reserve(count);
  while (cases.size() < count) {
    const int kind = static_cast<int>(cases.size() % 3);
    const long double delta = Delta(random);
    const long double start = 2 * pi * unit(random);
    const long double fraction = 0.05 + 0.9 * unit(random);
    const bool counterClockwise = random() % 2 == 0;
    long double radius = 0;
    long double centerA = 0;
    long double centerB = 0;
    if (kind == 0) {
      radius = LogUniform(random, -3, 15);
      const long double a1 = (unit(random) - 0.5) * 1e3;
      const long double b1 = (unit(random) - 0.5) * 1e3;
      centerA = a1 - radius * std::cos(start);
      centerB = b1 - radius * std::sin(start);
    } else if (kind == 1) {
      radius = LogUniform(random, -3, 4);
      centerA = 5e6 + 1e5 * unit(random);
      centerB = 5e5 + 1e5 * unit(random);
    } else {
      radius = LogUniform(random, -3, 15);
    }
    Triangle points = Arc(centerA, centerB, radius, start, delta, fraction, counterClockwise);
    if (kind == 1 && radius >= 10 && random() % 2 == 0) {
      for (Point& p : points) {
        p = {std::round(p.a * 1000) / 1000, std::round(p.b * 1000) / 1000};
      }
    }
    cases.push_back({points, radius, delta});
  }
  return cases;
}

}  // namespace quorvel::curve_sweep
