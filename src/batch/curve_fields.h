#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "batch/result_field.h"
#include "solver/circle.h"
#include "solver/curve.h"

namespace quorvel {

// The curve's columns of a row, each after a separator: delta_deg, arc_length, long_chord,
// tangent, external, middle_ordinate, turn, and the chord's direction, chord_azimuth_deg (from
// north, clockwise) with the N/E labels or chord_direction_deg (from the X axis,
// counter-clockwise) with X/Y.
inline constexpr std::size_t kCurveColumns = 8;

// The labels the table names the coordinates by (the header's names, else --xy).
AxisLabels BatchAxisLabels(bool xyNames);

// The names of the curve's columns, each after the separator.
std::string CurveHeader(AxisLabels labels, char separator);

// Writes the curve's columns for the circle the solver stored for these points, each after the
// separator, and returns the end of what it wrote; `out` has room for kCurveColumns result cells
// (WriteResultCell). The numbers are the panel's for the same places, in a CSV field's form (no
// blank, E for D), with a decimal comma when asked for, quoted when `quoted` (a decimal comma where
// the separator is a comma too); an element that does not exist is an empty field: the tangent and
// the external distance from 180 degrees on, every one for points on one line.
char* WriteCurveFields(const Triangle& points, const CircleSolution& circle, AxisLabels labels,
                       std::int16_t places, bool decimalComma, bool quoted, char separator,
                       char* out);

}  // namespace quorvel
