#include "sketch/sketch_plan.h"

#include <algorithm>
#include <cmath>

#include "numeric/number_text.h"
#include "sketch/element_rows.h"
#include "sketch/status_lines.h"

namespace quorvel {
namespace {

// The row below the drawing area and the elements with the axes and the scale bar; the status
// rows follow it, one at least, so that the picture keeps its size whenever the status fits on
// one row.
constexpr int kLegendRows = 1;
// The rows the picture keeps however many the elements would take: on a panel too short for both,
// the last rows of elements are left out rather than the points.
constexpr int kLeastPictureRows = 3;
// Dots kept free at each side of the area, so that a marker at the box's edge stays inside it.
constexpr double kInsetDots = 2;
// A circle wider than this many times the points' extent is drawn as its arc near them.
constexpr double kWholeCircleLimit = 20;

// The picture's rightward and upward coordinates of an entry point: north is up and east right;
// X is right and Y up.
struct Upright {
  double right = 0;
  double up = 0;
};

Upright UprightOf(AxisLabels labels, double a, double b) {
  return labels == AxisLabels::kNorthEast ? Upright{b, a} : Upright{a, b};
}

struct Box {
  double left = 0, right = 0, bottom = 0, top = 0;
  bool empty = true;

  void Add(Upright p) {
    if (empty) {
      left = right = p.right;
      bottom = top = p.up;
      empty = false;
      return;
    }
    left = std::min(left, p.right);
    right = std::max(right, p.right);
    bottom = std::min(bottom, p.up);
    top = std::max(top, p.up);
  }
  double Width() const { return right - left; }
  double Height() const { return top - bottom; }
};

bool Finite(const SketchSolution& s) {
  return std::isfinite(s.centerA) && std::isfinite(s.centerB) && std::isfinite(s.radius) &&
         s.radius > 0;
}

}  // namespace

SketchFrame::SketchFrame(AxisLabels labels, double left, double bottom, double dotWidth,
                         double dotHeight, double offsetX, double offsetY, int areaDotsHigh)
    : labels_(labels),
      left_(left),
      bottom_(bottom),
      dotWidth_(dotWidth),
      dotHeight_(dotHeight),
      offsetX_(offsetX),
      offsetY_(offsetY),
      areaDotsHigh_(areaDotsHigh) {}

DotPoint SketchFrame::DotOf(double a, double b) const {
  const Upright p = UprightOf(labels_, a, b);
  return {offsetX_ + (p.right - left_) / dotWidth_,
          areaDotsHigh_ - (offsetY_ + (p.up - bottom_) / dotHeight_)};
}

SketchCell SketchFrame::CellOf(double a, double b) const {
  const DotPoint dot = DotOf(a, b);
  // Clamped before the conversion, so that a place far outside cannot overflow an int.
  const auto cell = [](double dots, double perCell) {
    return static_cast<int>(std::floor(std::clamp(dots / perCell, -1e6, 1e6)));
  };
  return {cell(dot.y, 4), cell(dot.x, 2)};
}

SketchPlan PlanSketch(const SketchInput& input, int width, int height, double cellAspect) {
  SketchPlan plan;
  plan.width = std::max(width, 0);
  plan.height = std::max(height, 0);
  plan.status = StatusLines(input.status, plan.width);
  const int statusRows = std::max(static_cast<int>(plan.status.size()), 1);
  const int belowArea = kLegendRows + statusRows;
  // The solver took an empty field as 0, so its circle passes through that place: a marker must
  // stand there. Before it has answered, a point half typed is nowhere yet.
  const bool solved = input.solution.kind != SketchSolution::Kind::kNone;
  for (int n = 0; n < 3; ++n) {
    const std::string& first = input.entries[static_cast<std::size_t>(2 * n)];
    const std::string& second = input.entries[static_cast<std::size_t>(2 * n + 1)];
    if (solved || (!first.empty() && !second.empty()))
      plan.points.push_back({n + 1, ParseNumber(first), ParseNumber(second)});
  }
  plan.solution = input.solution;
  if (plan.solution.kind == SketchSolution::Kind::kCircle && !Finite(plan.solution))
    plan.solution.kind = SketchSolution::Kind::kNone;
  // The elements belong to the circle drawn: without it they would describe nothing shown.
  if (plan.solution.kind == SketchSolution::Kind::kCircle) {
    plan.elements = ElementRows(input.elements, plan.width);
    const int room = std::max(plan.height - belowArea - kLeastPictureRows, 0);
    if (static_cast<int>(plan.elements.size()) > room)
      plan.elements.resize(static_cast<std::size_t>(room));
  }
  plan.areaRows = std::max(plan.height - belowArea - static_cast<int>(plan.elements.size()), 0);

  Box box;
  for (const ShownPoint& p : plan.points)
    box.Add(UprightOf(input.labels, p.a, p.b));
  const double extent = box.empty ? 0 : std::max(box.Width(), box.Height());
  if (plan.solution.kind == SketchSolution::Kind::kCircle) {
    const SketchSolution& s = plan.solution;
    plan.wholeCircle = extent == 0 || s.radius <= kWholeCircleLimit / 2 * extent;
    if (plan.wholeCircle) {
      const Upright c = UprightOf(input.labels, s.centerA, s.centerB);
      box.Add({c.right - s.radius, c.up - s.radius});
      box.Add({c.right + s.radius, c.up + s.radius});
    }
  }

  // A cell is two dots wide and four tall.
  const double dotAspect = cellAspect / 2;
  const double dotsWide = 2.0 * plan.width;
  const double dotsHigh = 4.0 * plan.areaRows;
  const double usableWide = std::max(dotsWide - 2 * kInsetDots, 1.0);
  const double usableHigh = std::max(dotsHigh - 2 * kInsetDots, 1.0);
  // The units across a dot, for the box to fit both ways; a dot spans more of them down as it is
  // taller than wide.
  double dotWidth =
      box.empty ? 0 : std::max(box.Width() / usableWide, box.Height() / (usableHigh * dotAspect));
  plan.measurable = std::isfinite(dotWidth) && dotWidth > 0;
  if (!plan.measurable)
    dotWidth = 1;  // nothing to measure: any scale puts a lone point in the middle
  const double dotHeight = dotWidth * dotAspect;
  const double boxDotsWide = box.empty ? 0 : box.Width() / dotWidth;
  const double boxDotsHigh = box.empty ? 0 : box.Height() / dotHeight;
  // The box's lowest corner falls in the middle of a dot, so that a point there and the curve
  // through it, a rounding apart, light the same dot.
  const auto offset = [](double free) { return std::floor(free / 2) + 0.5; };
  plan.frame = SketchFrame(input.labels, box.left, box.bottom, dotWidth, dotHeight,
                           offset(dotsWide - boxDotsWide), offset(dotsHigh - boxDotsHigh),
                           4 * plan.areaRows);
  return plan;
}

}  // namespace quorvel
