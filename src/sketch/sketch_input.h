#pragma once

#include <array>
#include <string>
#include <vector>

#include "numeric/axis_labels.h"

namespace quorvel {

// What the solver found for the points shown, if they are the points it was given.
struct SketchSolution {
  enum class Kind {
    kNone,     // nothing solved for these points
    kCircle,   // the circle through them
    kOneLine,  // no circle: the points are on one line
  };
  Kind kind = Kind::kNone;
  double centerA = 0;
  double centerB = 0;
  double radius = 0;
};

// One element of the curve as the panel shows it: its label and its value, finished texts in the
// panel's glyphs (UTF-8, or ASCII alone where the terminal has no Unicode).
struct SketchElement {
  std::string label;
  std::string value;
};

// Everything the sketch is drawn from.
struct SketchInput {
  std::array<std::string, 6> entries;  // the entry texts as the fields hold them, in field order
  SketchSolution solution;
  AxisLabels labels = AxisLabels::kNorthEast;
  // The elements of the curve from point 1 through 2 to 3, in reading order, each two of them a
  // pair that shares a row where the panel has room for two columns: shown only with the circle.
  std::vector<SketchElement> elements;
  // The last printer outcome of the run, or empty: printable text, whatever came from outside in
  // it escaped where it was taken in.
  std::string status;
};

}  // namespace quorvel
