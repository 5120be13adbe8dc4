#include "sketch/draw_sketch.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "base/printable_text.h"
#include "sketch/length_text.h"
#include "sketch/sketch_plan.h"

namespace quorvel {
namespace {

constexpr double kPi = 3.14159265358979323846;
// Steps along a curve, in dots: short enough that no dot between two steps is skipped.
constexpr double kStepDots = 0.5;
// The longest a curve is followed, in steps, whatever its size.
constexpr double kMostSteps = 200000;

// The dots of the drawing area, gathered before they become cells.
class DotCanvas {
 public:
  DotCanvas(int cols, int rows)
      : cols_(cols), rows_(rows), bits_(static_cast<std::size_t>(cols) * rows, 0) {}

  void Plot(DotPoint p) {
    if (!(p.x >= 0 && p.y >= 0 && p.x < 2.0 * cols_ && p.y < 4.0 * rows_))
      return;  // also a NaN
    const int x = static_cast<int>(p.x);
    const int y = static_cast<int>(p.y);
    // Braille numbers its dots down the left column (1, 2, 3, 7) then the right (4, 5, 6, 8).
    static constexpr std::uint8_t kBit[4][2] = {
        {0x01, 0x08}, {0x02, 0x10}, {0x04, 0x20}, {0x40, 0x80}};
    bits_[static_cast<std::size_t>(y / 4) * cols_ + x / 2] |= kBit[y % 4][x % 2];
  }

  void Paint(SketchGrid& grid, SketchGlyphs glyphs) const {
    for (int row = 0; row < rows_; ++row) {
      for (int col = 0; col < cols_; ++col) {
        const std::uint8_t bits = bits_[static_cast<std::size_t>(row) * cols_ + col];
        if (bits != 0)
          grid.Put(row, col, glyphs == SketchGlyphs::kUnicode ? U'\u2800' + bits : U'.');
      }
    }
  }

  int dotsWide() const { return 2 * cols_; }
  int dotsHigh() const { return 4 * rows_; }

 private:
  int cols_;
  int rows_;
  std::vector<std::uint8_t> bits_;
};

DotPoint Plus(DotPoint p, DotPoint q, double k = 1) {
  return {p.x + k * q.x, p.y + k * q.y};
}

// The whole circle, followed round in steps of half a dot.
void DrawWholeCircle(DotCanvas& canvas, DotPoint centre, double radius) {
  const double steps = std::min(std::ceil(2 * kPi * radius / kStepDots) + 8, kMostSteps);
  for (double i = 0; i < steps; ++i) {
    const double t = 2 * kPi * i / steps;
    canvas.Plot({centre.x + radius * std::cos(t), centre.y + radius * std::sin(t)});
  }
}

// The arc of a circle far larger than the view, near the view's middle. It is followed from the
// point of the circle nearest the middle, in terms of the middle's distance from the circle, so
// that a radius of millions of dots loses nothing to cancellation.
void DrawArc(DotCanvas& canvas, DotPoint middle, DotPoint centre, double radius) {
  const double dx = middle.x - centre.x;
  const double dy = middle.y - centre.y;
  const double distance = std::hypot(dx, dy);
  if (!(distance > 0))
    return;
  const DotPoint out{dx / distance, dy / distance};  // from the centre through the middle
  const DotPoint along{-out.y, out.x};
  const double offset = radius - distance;  // of the circle beyond the middle
  const double reach = std::hypot(canvas.dotsWide(), canvas.dotsHigh());
  for (double s = -reach; s <= reach; s += kStepDots) {
    if (std::abs(s) > radius)
      continue;
    const double half = std::asin(s / radius) / 2;
    const double drop = 2 * radius * std::sin(half) * std::sin(half);
    canvas.Plot(Plus(Plus(middle, out, offset - drop), along, s));
  }
}

// The line through two distinct places, across the whole area.
void DrawLine(DotCanvas& canvas, DotPoint p, DotPoint q) {
  const double length = std::hypot(q.x - p.x, q.y - p.y);
  if (!(length > 0))
    return;
  const DotPoint unit{(q.x - p.x) / length, (q.y - p.y) / length};
  const double reach = std::hypot(canvas.dotsWide(), canvas.dotsHigh()) + std::hypot(p.x, p.y);
  for (double s = -reach; s <= reach; s += kStepDots)
    canvas.Plot(Plus(p, unit, s));
}

// The two shown points farthest apart, which fix the line best.
void DrawLineThroughPoints(DotCanvas& canvas, const SketchPlan& plan) {
  double farthest = 0;
  DotPoint from, to;
  for (std::size_t i = 0; i < plan.points.size(); ++i) {
    for (std::size_t j = i + 1; j < plan.points.size(); ++j) {
      const DotPoint p = plan.frame.DotOf(plan.points[i].a, plan.points[i].b);
      const DotPoint q = plan.frame.DotOf(plan.points[j].a, plan.points[j].b);
      const double d = std::hypot(q.x - p.x, q.y - p.y);
      if (d > farthest) {
        farthest = d;
        from = p;
        to = q;
      }
    }
  }
  if (farthest > 0)
    DrawLine(canvas, from, to);
}

// One of eight arrows for a direction on the screen (y downwards); ASCII has four.
char32_t ArrowFor(DotPoint direction, SketchGlyphs glyphs) {
  const double angle = std::atan2(-direction.y, direction.x);  // anticlockwise from the right
  if (glyphs == SketchGlyphs::kAscii) {
    static constexpr char32_t kFour[] = {U'>', U'^', U'<', U'v'};
    return kFour[static_cast<int>(std::lround(angle / (kPi / 2)) + 4) % 4];
  }
  static constexpr char32_t kEight[] = {U'\u2192', U'\u2197', U'\u2191', U'\u2196',
                                        U'\u2190', U'\u2199', U'\u2193', U'\u2198'};
  return kEight[static_cast<int>(std::lround(angle / (kPi / 4)) + 8) % 8];
}

// An arrow at the edge of the area where a line from its middle towards the centre leaves it,
// and beside it, inwards, how far the centre is.
void DrawArrowToCentre(SketchGrid& grid, const SketchPlan& plan, DotPoint middle, DotPoint centre,
                       SketchGlyphs glyphs) {
  const double dx = centre.x - middle.x;
  const double dy = centre.y - middle.y;
  const double distance = std::hypot(dx, dy);
  if (!(distance > 0) || plan.areaRows < 1)
    return;
  const DotPoint unit{dx / distance, dy / distance};
  // The cell nearest the area's edge in that direction, one cell in from it; a dot is half a
  // cell wide and a quarter of one high.
  const double halfWide = std::max(plan.width / 2.0 - 1, 0.0);
  const double halfHigh = std::max(plan.areaRows / 2.0 - 1, 0.0);
  const double kx = unit.x != 0 ? 2 * halfWide / std::abs(unit.x) : 1e300;
  const double ky = unit.y != 0 ? 4 * halfHigh / std::abs(unit.y) : 1e300;
  const double k = std::min(kx, ky);  // in dots from the middle
  const int col = std::clamp(static_cast<int>(std::floor(plan.width / 2.0 + unit.x * k / 2)), 0,
                             plan.width - 1);
  const int row = std::clamp(static_cast<int>(std::floor(plan.areaRows / 2.0 + unit.y * k / 4)), 0,
                             plan.areaRows - 1);
  const std::u32string text = CodePoints("centre " + LengthText(distance * plan.frame.dotSize()));
  const int length = static_cast<int>(text.size());
  grid.Put(row, col, ArrowFor(unit, glyphs));
  if (kx <= ky) {  // at the left or the right edge: the text beside the arrow, inwards
    grid.PutText(row, unit.x > 0 ? col - 1 - length : col + 2, text);
  } else {  // at the top or the bottom: the text on the row inwards, centred under the arrow
    const int textRow = unit.y > 0 ? row - 1 : row + 1;
    grid.PutText(textRow, std::clamp(col - length / 2, 0, std::max(plan.width - length, 0)), text);
  }
}

// The axes named and pointed, then a bar of a round length with that length.
void DrawLegend(SketchGrid& grid, const SketchPlan& plan, SketchLabels labels,
                SketchGlyphs glyphs) {
  const bool unicode = glyphs == SketchGlyphs::kUnicode;
  const char* up = labels == SketchLabels::kNorthEast ? "N" : "Y";
  const char* right = labels == SketchLabels::kNorthEast ? "E" : "X";
  std::u32string legend;
  legend += unicode ? U'\u2191' : U'^';
  legend += CodePoints(up);
  legend += U' ';
  legend += unicode ? U'\u2192' : U'>';
  legend += CodePoints(right);
  const int row = plan.areaRows;
  grid.PutText(row, 0, legend);
  if (!plan.measurable)
    return;
  const int start = static_cast<int>(legend.size()) + 3;
  // A bar of at most a third of the panel and 16 cells, and at least 2.
  const int mostCells = std::max(std::min(plan.width / 3, 16), 2);
  const double cellLength = 2 * plan.frame.dotSize();
  const double length = RoundLengthBelow(mostCells * cellLength);
  const int cells = std::max(static_cast<int>(std::lround(length / cellLength)), 2);
  std::u32string bar(static_cast<std::size_t>(cells), unicode ? U'\u2500' : U'-');
  bar.front() = unicode ? U'\u251C' : U'|';
  bar.back() = unicode ? U'\u2524' : U'|';
  grid.PutText(row, start, bar + U' ' + CodePoints(LengthText(length)));
}

// The status line: a text from outside the program, made safe and cut to the panel.
void DrawStatus(SketchGrid& grid, const std::string& status, SketchGlyphs glyphs) {
  if (status.empty() || grid.height() < 1 || grid.width() < 1)
    return;
  std::u32string text = CodePoints(PrintableText(status, static_cast<std::size_t>(grid.width())));
  if (glyphs == SketchGlyphs::kAscii)
    std::replace(text.begin(), text.end(), U'\u2026', U'~');
  grid.PutText(grid.height() - 1, 0, text);
}

}  // namespace

SketchGrid DrawSketch(const SketchInput& input, int width, int height, SketchGlyphs glyphs) {
  const SketchPlan plan = PlanSketch(input, width, height);
  SketchGrid grid(plan.width, plan.height);
  if (plan.width < 1 || plan.height < 1)
    return grid;
  DotCanvas canvas(plan.width, plan.areaRows);
  const SketchSolution& s = plan.solution;
  const DotPoint centre = plan.frame.DotOf(s.centerA, s.centerB);
  const DotPoint middle{1.0 * plan.width, 2.0 * plan.areaRows};
  const bool circle = s.kind == SketchSolution::Kind::kCircle;
  const double radius = s.radius / plan.frame.dotSize();
  if (circle && plan.wholeCircle)
    DrawWholeCircle(canvas, centre, radius);
  else if (circle)
    DrawArc(canvas, middle, centre, radius);
  else if (s.kind == SketchSolution::Kind::kOneLine)
    DrawLineThroughPoints(canvas, plan);
  canvas.Paint(grid, glyphs);

  if (circle && !plan.wholeCircle)
    DrawArrowToCentre(grid, plan, middle, centre, glyphs);
  if (circle && plan.wholeCircle) {
    const SketchCell c = plan.frame.CellOf(s.centerA, s.centerB);
    if (c.row < plan.areaRows)
      grid.Put(c.row, c.col, U'+');
  }
  // The markers last, so that nothing hides them; of two in one cell the lower number shows.
  for (auto p = plan.points.rbegin(); p != plan.points.rend(); ++p) {
    const SketchCell c = plan.frame.CellOf(p->a, p->b);
    if (c.row < plan.areaRows)
      grid.Put(c.row, c.col, static_cast<char32_t>(U'0' + p->number));
  }
  if (plan.height > plan.areaRows)
    DrawLegend(grid, plan, input.labels, glyphs);
  DrawStatus(grid, input.status, glyphs);
  return grid;
}

}  // namespace quorvel
