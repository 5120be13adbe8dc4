#pragma once

#include <optional>

namespace quorvel {

// The cells beside the 80x25 screen given to the sketch, 0-based: never column 80, never a cell
// of the screen.
struct PanelPlace {
  int top = 0;
  int left = 0;
  int width = 0;
  int height = 0;
  bool operator==(const PanelPlace&) const = default;
};

// To the right from column 82 on, all the way down, with 30 columns or more there; else below
// from row 27 down, columns 1 to 79, with 10 rows or more below the screen; else nowhere.
std::optional<PanelPlace> PanelPlaceFor(int lines, int cols);

}  // namespace quorvel
