#pragma once

#include <string>

#include "sketch/draw_sketch.h"
#include "support/picture_text.h"

namespace quorvel {

// A panel as the screen tests picture a screen: each row's glyphs, then "|\n".
inline std::string SketchPicture(const SketchGrid& grid) {
  std::string picture = "\n";
  for (int row = 0; row < grid.height(); ++row) {
    for (char32_t c : grid.Row(row))
      AppendUtf8(picture, c);
    picture += "|\n";
  }
  return picture;
}

}  // namespace quorvel
