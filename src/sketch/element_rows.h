#pragma once

#include <string>
#include <vector>

#include "sketch/sketch_input.h"

namespace quorvel {

// The curve's elements laid out in rows of at most `width` cells: two columns where the panel
// has room for both, each pair of elements on one row, else one column. Within a column the
// values start one cell after its longest label, so that they stand in line; the right column
// starts at the panel's middle where it fits there, else two cells after the left one. A value
// too long even for one column is cut at the right edge.
std::vector<std::u32string> ElementRows(const std::vector<SketchElement>& elements, int width);

}  // namespace quorvel
