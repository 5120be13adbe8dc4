#pragma once

#include "sketch/sketch_grid.h"
#include "sketch/sketch_input.h"

namespace quorvel {

// The glyphs a terminal can show: Unicode (braille dots, arrows, box lines) where the locale is
// UTF-8, else ASCII alone.
enum class SketchGlyphs { kUnicode, kAscii };

// The sketch of the points and their circle in a panel of width x height cells: the drawing
// area, then the curve's elements with the circle, a row with the axes and the scale bar, then
// the status line (wrapped onto three rows at most). The circle is braille dots, every dot along
// the arc from point 1 through 2 to 3 and every third along the rest (in ASCII ":" and "."); the
// points are marked 1, 2, 3 and the centre +, over the curve. `cellAspect`: a cell's height over
// its width on the screen, 2 where the terminal does not say.
SketchGrid DrawSketch(const SketchInput& input, int width, int height, SketchGlyphs glyphs,
                      double cellAspect);

}  // namespace quorvel
