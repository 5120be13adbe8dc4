#include "sketch/draw_sketch.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "sketch/length_text.h"
#include "sketch/sketch_plan.h"

namespace quorvel {
namespace {

constexpr double kPi = 3.14159265358979323846;
// Steps along a curve, in dots: short enough that no dot between two steps is skipped.
constexpr double kStepDots = 0.5;
// The longest a curve is followed, in steps, whatever its size.
constexpr double kMostSteps = 200000;

// Dots gathered before they become cells: the drawing area's, or the scale bar's row. A cell that
// holds a dot of the curve's own arc is marked as well, so that ASCII, with one glyph for any
// dots in a cell, can still tell the arc (":") from the rest of its circle (".").
class DotCanvas {
 public:
  DotCanvas(int cols, int rows)
      : cols_(cols),
        rows_(rows),
        bits_(static_cast<std::size_t>(cols) * rows, 0),
        arc_(static_cast<std::size_t>(cols) * rows, false) {}

  void Plot(DotPoint p, bool arc = false) {
    if (!(p.x >= 0 && p.y >= 0 && p.x < 2.0 * cols_ && p.y < 4.0 * rows_))
      return;  // also a NaN
    const int x = static_cast<int>(p.x);
    const int y = static_cast<int>(p.y);
    // Braille numbers its dots down the left column (1, 2, 3, 7) then the right (4, 5, 6, 8).
    static constexpr std::uint8_t kBit[4][2] = {
        {0x01, 0x08}, {0x02, 0x10}, {0x04, 0x20}, {0x40, 0x80}};
    const std::size_t cell = static_cast<std::size_t>(y / 4) * cols_ + x / 2;
    bits_[cell] |= kBit[y % 4][x % 2];
    if (arc)
      arc_[cell] = true;
  }

  // Puts the cells that hold a dot into the grid, from row `top` down.
  void Paint(SketchGrid& grid, SketchGlyphs glyphs, int top = 0) const {
    for (int row = 0; row < rows_; ++row) {
      for (int col = 0; col < cols_; ++col) {
        const std::size_t cell = static_cast<std::size_t>(row) * cols_ + col;
        const std::uint8_t bits = bits_[cell];
        if (bits == 0)
          continue;
        grid.Put(top + row, col,
                 glyphs == SketchGlyphs::kUnicode ? U'\u2800' + bits
                 : arc_[cell]                     ? U':'
                                                  : U'.');
      }
    }
  }

  int dotsWide() const { return 2 * cols_; }
  int dotsHigh() const { return 4 * rows_; }

 private:
  int cols_;
  int rows_;
  std::vector<std::uint8_t> bits_;
  std::vector<bool> arc_;
};

DotPoint Plus(DotPoint p, DotPoint q, double k = 1) {
  return {p.x + k * q.x, p.y + k * q.y};
}

// A place in terms of a dot's width both ways, where a circle on the screen is a circle, and
// back.
DotPoint Square(DotPoint p, double dotAspect) {
  return {p.x, p.y * dotAspect};
}
DotPoint Unsquare(DotPoint p, double dotAspect) {
  return {p.x, p.y / dotAspect};
}

// Follows a curve from one value of its parameter to another in `steps` even steps, `at` giving
// the place for a value. Its arc lights every dot it passes; the rest of the circle every third,
// counted from where the stretch starts, so that the curve stands out from the circle it lies on.
template <typename At>
void Follow(DotCanvas& canvas, double from, double to, double steps, bool arc, At at) {
  steps = std::max(steps, 1.0);
  double dots = 0;  // passed so far, the first one included
  DotPoint last{-1, -1};
  for (double i = 0; i <= steps; ++i) {
    const DotPoint p = at(from + (to - from) * (i / steps));
    if (arc) {
      canvas.Plot(p, true);
      continue;
    }
    const DotPoint dot{std::floor(p.x), std::floor(p.y)};
    if (i == 0 || dot.x != last.x || dot.y != last.y) {
      ++dots;
      last = dot;
    }
    if (std::fmod(dots - 1, 3) == 0)
      canvas.Plot(p);
  }
}

// The three points in dots, in their order along the curve: its start, a point on it, its end.
struct CurveDots {
  DotPoint first;
  DotPoint through;
  DotPoint last;
};

std::optional<CurveDots> CurveDotsOf(const SketchPlan& plan) {
  if (plan.points.size() != 3)
    return std::nullopt;
  const auto dot = [&](int i) {
    const ShownPoint& p = plan.points[static_cast<std::size_t>(i)];
    return plan.frame.DotOf(p.a, p.b);
  };
  return CurveDots{dot(0), dot(1), dot(2)};
}

// Which way the points turn as the angles of the whole circle's parameter grow: 1, -1, or 0 for
// points that lie on one line in the picture.
int TurnOf(const CurveDots& curve) {
  const DotPoint& a = curve.first;
  const DotPoint& b = curve.through;
  const DotPoint& c = curve.last;
  const double cross = (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
  return cross > 0 ? 1 : cross < 0 ? -1 : 0;
}

// The whole circle, followed round in steps of at most half a dot either way; `radius` in dot
// widths. Where a dot is not square the circle is an ellipse of dots. From point 1 it is followed
// the way the points turn: through point 2 to point 3 the arc, on back to point 1 the rest.
void DrawWholeCircle(DotCanvas& canvas, DotPoint centre, double radius, double dotAspect,
                     const std::optional<CurveDots>& curve) {
  const double dotsRound = radius * std::max(1.0, 1 / dotAspect);
  const double steps = std::min(std::ceil(2 * kPi * dotsRound / kStepDots) + 8, kMostSteps);
  const auto at = [&](double t) {
    return DotPoint{centre.x + radius * std::cos(t), centre.y + radius / dotAspect * std::sin(t)};
  };
  const int turn = curve ? TurnOf(*curve) : 0;
  if (turn == 0) {
    Follow(canvas, 0, 2 * kPi, steps, true, at);
    return;
  }
  // The parameter of a place on the circle, measured where the circle is round.
  const auto angle = [&](DotPoint p) {
    return std::atan2((p.y - centre.y) * dotAspect, p.x - centre.x);
  };
  const double start = angle(curve->first);
  double span = turn * (angle(curve->last) - start);
  if (span < 0)
    span += 2 * kPi;
  const auto along = [&](double s) { return at(start + turn * s); };
  const double share = span / (2 * kPi);
  Follow(canvas, 0, span, std::ceil(steps * share), true, along);
  Follow(canvas, span, 2 * kPi, std::ceil(steps * (1 - share)), false, along);
}

// The arc of a circle far larger than the view, near the view's middle. It is followed from the
// point of the circle nearest the middle, in terms of the middle's distance from the circle, so
// that a radius of millions of dots loses nothing to cancellation. Worked out where a dot is
// square, `radius` in dot widths. Along the view the circle turns through far less than half a
// turn, so the points lie in the order of their places along the tangent: between points 1 and 3
// is the arc when point 2 is there too, else the rest of the circle.
void DrawArc(DotCanvas& canvas, DotPoint middle, DotPoint centre, double radius, double dotAspect,
             const std::optional<CurveDots>& curve) {
  const DotPoint m = Square(middle, dotAspect);
  const DotPoint c = Square(centre, dotAspect);
  const double dx = m.x - c.x;
  const double dy = m.y - c.y;
  const double distance = std::hypot(dx, dy);
  if (!(distance > 0))
    return;
  const DotPoint out{dx / distance, dy / distance};  // from the centre through the middle
  const DotPoint along{-out.y, out.x};
  const double offset = radius - distance;  // of the circle beyond the middle
  const double reach = std::hypot(canvas.dotsWide(), canvas.dotsHigh() * dotAspect);
  const double step = kStepDots * std::min(1.0, dotAspect);
  const auto at = [&](double s) {
    const double half = std::asin(s / radius) / 2;
    const double drop = 2 * radius * std::sin(half) * std::sin(half);
    return Unsquare(Plus(Plus(m, out, offset - drop), along, s), dotAspect);
  };
  const double from = std::max(-reach, -radius);
  const double to = std::min(reach, radius);
  const auto run = [&](double a, double b, bool arc) {
    Follow(canvas, a, b, std::ceil(std::abs(b - a) / step), arc, at);
  };
  if (!curve) {
    run(from, to, true);
    return;
  }
  const auto placeOf = [&](DotPoint p) {
    const DotPoint q = Square(p, dotAspect);
    return (q.x - m.x) * along.x + (q.y - m.y) * along.y;
  };
  const double s1 = placeOf(curve->first);
  const double s2 = placeOf(curve->through);
  const double s3 = placeOf(curve->last);
  const double low = std::clamp(std::min(s1, s3), from, to);
  const double high = std::clamp(std::max(s1, s3), from, to);
  const bool between = std::min(s1, s3) < s2 && s2 < std::max(s1, s3);
  // Each stretch of the rest starts at an end of the arc, so that its sparse dots are spaced
  // from there.
  run(low, high, between);
  run(high, to, !between);
  run(low, from, !between);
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
  // The arrow points as the centre lies on the screen, and the text says how far it is there.
  const DotPoint onScreen = Square({dx, dy}, plan.frame.dotAspect());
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
  const std::u32string text = CodePoints(
      "centre " + LengthText(std::hypot(onScreen.x, onScreen.y) * plan.frame.dotWidth()));
  const int length = static_cast<int>(text.size());
  grid.Put(row, col, ArrowFor(onScreen, glyphs));
  if (kx <= ky) {  // at the left or the right edge: the text beside the arrow, inwards
    grid.PutText(row, unit.x > 0 ? col - 1 - length : col + 2, text);
  } else {  // at the top or the bottom: the text on the row inwards, centred under the arrow
    const int textRow = unit.y > 0 ? row - 1 : row + 1;
    grid.PutText(textRow, std::clamp(col - length / 2, 0, std::max(plan.width - length, 0)), text);
  }
}

// A bar whose end marks stand `dots` dots apart, from the left dot of cell `start`: in braille a
// line across the cells' third row of dots and each end a whole column, so that the span is true
// to the dot.
void DrawBrailleBar(SketchGrid& grid, int row, int start, int dots) {
  DotCanvas bar(grid.width(), 1);
  const int first = 2 * start;
  for (int x = first; x <= first + dots; ++x)
    bar.Plot({x + 0.5, 2.5});
  for (int y = 0; y < 4; ++y) {
    bar.Plot({first + 0.5, y + 0.5});
    bar.Plot({first + dots + 0.5, y + 0.5});
  }
  bar.Paint(grid, SketchGlyphs::kUnicode, row);
}

// The axes named and pointed, then a bar of a round length with that length. The bar's length is
// the span between the middles of its end marks, true to the dot in braille and to half a cell in
// ASCII, whose marks fill whole cells.
void DrawLegend(SketchGrid& grid, const SketchPlan& plan, AxisLabels labels, SketchGlyphs glyphs) {
  const bool unicode = glyphs == SketchGlyphs::kUnicode;
  const char* up = labels == AxisLabels::kNorthEast ? "N" : "Y";
  const char* right = labels == AxisLabels::kNorthEast ? "E" : "X";
  std::u32string legend;
  legend += unicode ? U'\u2191' : U'^';
  legend += CodePoints(up);
  legend += U' ';
  legend += unicode ? U'\u2192' : U'>';
  legend += CodePoints(right);
  const int row = plan.LegendRow();
  grid.PutText(row, 0, legend);
  if (!plan.measurable)
    return;
  const int start = static_cast<int>(legend.size()) + 3;
  // A bar of at most a third of the panel and 16 cells, and at least 2: its marks span a cell
  // less.
  const int mostCells = std::max(std::min(plan.width / 3, 16), 2);
  const double cellLength = 2 * plan.frame.dotWidth();
  const double length = RoundLengthBelow((mostCells - 1) * cellLength);
  int lastCell = 0;
  if (unicode) {
    const int dots = std::max(static_cast<int>(std::lround(length / plan.frame.dotWidth())), 1);
    DrawBrailleBar(grid, row, start, dots);
    lastCell = start + dots / 2;
  } else {
    const int cells = std::max(static_cast<int>(std::lround(length / cellLength)), 1);
    lastCell = start + cells;
    grid.PutText(row, start,
                 U'|' + std::u32string(static_cast<std::size_t>(cells - 1), U'-') + U'|');
  }
  grid.PutText(row, lastCell + 2, CodePoints(LengthText(length)));
}

// The curve's elements, under the drawing area.
void DrawElements(SketchGrid& grid, const SketchPlan& plan) {
  for (std::size_t i = 0; i < plan.elements.size(); ++i)
    grid.PutText(plan.areaRows + static_cast<int>(i), 0, plan.elements[i]);
}

// The status rows at the bottom of the panel.
void DrawStatus(SketchGrid& grid, const SketchPlan& plan, SketchGlyphs glyphs) {
  const int rows = static_cast<int>(plan.status.size());
  for (int i = 0; i < rows; ++i) {
    std::u32string text = plan.status[static_cast<std::size_t>(i)];
    if (glyphs == SketchGlyphs::kAscii)
      std::replace(text.begin(), text.end(), U'\u2026', U'~');
    grid.PutText(plan.height - rows + i, 0, text);
  }
}

}  // namespace

SketchGrid DrawSketch(const SketchInput& input, int width, int height, SketchGlyphs glyphs,
                      double cellAspect) {
  const SketchPlan plan = PlanSketch(input, width, height, cellAspect);
  SketchGrid grid(plan.width, plan.height);
  if (plan.width < 1 || plan.height < 1)
    return grid;
  DotCanvas canvas(plan.width, plan.areaRows);
  const SketchSolution& s = plan.solution;
  const DotPoint centre = plan.frame.DotOf(s.centerA, s.centerB);
  const DotPoint middle{1.0 * plan.width, 2.0 * plan.areaRows};
  const bool circle = s.kind == SketchSolution::Kind::kCircle;
  const double radius = s.radius / plan.frame.dotWidth();
  const double dotAspect = plan.frame.dotAspect();
  const std::optional<CurveDots> curve = CurveDotsOf(plan);
  if (circle && plan.wholeCircle)
    DrawWholeCircle(canvas, centre, radius, dotAspect, curve);
  else if (circle)
    DrawArc(canvas, middle, centre, radius, dotAspect, curve);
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
  DrawElements(grid, plan);
  if (plan.height > plan.LegendRow())
    DrawLegend(grid, plan, input.labels, glyphs);
  DrawStatus(grid, plan, glyphs);
  return grid;
}

}  // namespace quorvel
