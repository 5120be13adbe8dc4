#include "terminal/panel_place.h"

#include "console/screen.h"

namespace quorvel {
namespace {

// Column 81 and row 26 stay blank, so that the panel never touches the screen.
constexpr int kRightLeft = Screen::kCols + 1;
constexpr int kLeastRightWidth = 30;
constexpr int kBelowTop = Screen::kRows + 1;
constexpr int kLeastRowsBelow = 10;
// Column 80 is not the program's to write: the panel below stops where the screen's rows do.
constexpr int kBelowWidth = Screen::kCols - 1;

}  // namespace

std::optional<PanelPlace> PanelPlaceFor(int lines, int cols) {
  if (cols - kRightLeft >= kLeastRightWidth && lines > 0)
    return PanelPlace{0, kRightLeft, cols - kRightLeft, lines};
  if (lines - Screen::kRows >= kLeastRowsBelow && cols >= kBelowWidth)
    return PanelPlace{kBelowTop, 0, kBelowWidth, lines - kBelowTop};
  return std::nullopt;
}

}  // namespace quorvel
