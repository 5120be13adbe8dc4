#pragma once

namespace quorvel {

// How the labels name the coordinates a and b of a point: N/E (a the northing, drawn up; b the
// easting, drawn right) or X/Y (a drawn right, b drawn up). The picture turns with them, the same
// numbers turn opposite ways under the two, and their directions are counted from different axes.
enum class AxisLabels {
  kNorthEast,
  kXY,
};

}  // namespace quorvel
