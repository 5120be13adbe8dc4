#include "terminal/cell_shape.h"

namespace quorvel {
namespace {

// A cell of w x h pixels; nullopt for a size no font has, as a terminal that fills in a window's
// pixels without a font of its own might report (1 x 1, say), so that the next source is asked.
std::optional<double> AspectOf(double width, double height) {
  if (!(width > 0 && height > 0))
    return std::nullopt;
  const double aspect = height / width;
  if (aspect < 0.5 || aspect > 8)
    return std::nullopt;
  return aspect;
}

}  // namespace

bool CellShape::TakeWindow(double cellWidth, double cellHeight) {
  const double before = Aspect();
  window_ = AspectOf(cellWidth, cellHeight);
  return Aspect() != before;
}

bool CellShape::TakeAnswer(int cellWidth, int cellHeight) {
  const double before = Aspect();
  answer_ = AspectOf(cellWidth, cellHeight);
  return Aspect() != before;
}

double CellShape::Aspect() const {
  return window_.value_or(answer_.value_or(kUsual));
}

}  // namespace quorvel
