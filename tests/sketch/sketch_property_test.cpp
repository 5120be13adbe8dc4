#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdio>
#include <random>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "numeric/number_text.h"
#include "sketch/draw_sketch.h"
#include "sketch/sketch_plan.h"

namespace quorvel {
namespace {

struct Panel {
  int width;
  int height;
};

// The panels the terminal gives: narrowest and wide at the right, shortest and tall below.
constexpr Panel kPanels[] = {{30, 24}, {49, 40}, {79, 9}, {79, 14}, {120, 50}};

// The solution of the sketch's entries as the solver would store it: the circle through the
// three points, in long double relative to the first, or none for points on one line. The sketch
// must draw whatever circle it is handed, so the test need not take it from the solver.
SketchSolution CircleThrough(const std::array<std::string, 6>& entries) {
  std::array<long double, 6> v;
  for (int i = 0; i < 6; ++i)
    v[i] = ParseNumber(entries[i]);
  const long double a2 = v[2] - v[0], b2 = v[3] - v[1], a3 = v[4] - v[0], b3 = v[5] - v[1];
  const long double det = 2 * (a2 * b3 - b2 * a3);
  if (det == 0)
    return {SketchSolution::Kind::kOneLine};
  const long double s2 = a2 * a2 + b2 * b2, s3 = a3 * a3 + b3 * b3;
  const long double ca = (s2 * b3 - s3 * b2) / det, cb = (a2 * s3 - a3 * s2) / det;
  return {SketchSolution::Kind::kCircle, static_cast<double>(v[0] + ca),
          static_cast<double>(v[1] + cb), static_cast<double>(std::sqrt(ca * ca + cb * cb))};
}

// The elements a panel is handed with a circle, as long as they come at 9 places: the picture
// gives up the rows they take, and its geometry must hold in the rows it keeps.
const std::vector<SketchElement> kElements = {
    {"Δ", "359°59'59.9\""},      {"Δ", "359.999999999°"},    {"L", "1234567.123456789"},
    {"LC", "1234567.123456789"}, {"T", "1234567.123456789"}, {"E", "1234567.123456789"},
    {"M", "1234567.123456789"},  {"turn", "right"},          {"chord", "N 61°33'12.4\" E"},
    {"az", "61.553444444°"}};

// A coordinate as a user would type it: at most 18 characters, millimetres at most.
std::string EntryText(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.3f", value);
  return text;
}

// Random triangles from a millimetre to kilometres, near the origin or at UTM coordinates, some
// of them nearly straight so that their circle is far larger than they are.
class RandomTriangles {
 public:
  SketchInput Next() {
    std::uniform_real_distribution<double> unit(0, 1);
    const double size = std::pow(10.0, -2 + 6 * unit(random_));
    const double originA = unit(random_) < 0.5 ? 0 : 5e6 * unit(random_);
    const double originB = unit(random_) < 0.5 ? 0 : 5e5 * unit(random_);
    const bool flat = unit(random_) < 0.3;
    SketchInput input;
    for (int n = 0; n < 3; ++n) {
      const double along = size * unit(random_);
      const double across = flat ? size * 0.002 * unit(random_) : size * unit(random_);
      input.entries[2 * n] = EntryText(originA + along);
      input.entries[2 * n + 1] = EntryText(originB + across);
    }
    input.labels = unit(random_) < 0.5 ? AxisLabels::kNorthEast : AxisLabels::kXY;
    input.solution = CircleThrough(input.entries);
    if (unit(random_) < 0.7)
      input.elements = kElements;
    return input;
  }

 private:
  std::mt19937_64 random_{20261225};
};

bool IsBraille(char32_t c) {
  return c >= U'\u2800' && c <= U'\u28FF';
}

// The shapes of cell a terminal may say it has, height over width: xterm's 11x22, kitty's 9x20,
// and a squat one.
constexpr double kCellAspects[] = {2, 20.0 / 9, 1.8};

// The middles of the braille dots lit in a row of cells, in dots from the row's left edge and
// from the top of `firstRow`.
std::vector<DotPoint> LitDots(const SketchGrid& grid, int firstRow, int rows) {
  static constexpr int kBitX[8] = {0, 0, 0, 1, 1, 1, 0, 1};
  static constexpr int kBitY[8] = {0, 1, 2, 0, 1, 2, 3, 3};
  std::vector<DotPoint> dots;
  for (int row = firstRow; row < firstRow + rows; ++row) {
    for (int col = 0; col < grid.width(); ++col) {
      const char32_t c = grid.At(row, col);
      if (!IsBraille(c))
        continue;
      for (int bit = 0; bit < 8; ++bit) {
        if (((c - U'\u2800') & (1u << bit)) != 0)
          dots.push_back({2 * col + kBitX[bit] + 0.5, 4 * (row - firstRow) + kBitY[bit] + 0.5});
      }
    }
  }
  return dots;
}

TEST(SketchPropertyTest, MarkersCentreAndCurveLieWhereTheCoordinatesMapTo) {
  RandomTriangles triangles;
  int circles = 0, arcs = 0;
  for (int i = 0; i < 1500; ++i) {
    const SketchInput input = triangles.Next();
    const Panel panel = kPanels[i % std::size(kPanels)];
    const double aspect = kCellAspects[i % std::size(kCellAspects)];
    const SketchPlan plan = PlanSketch(input, panel.width, panel.height, aspect);
    const SketchGrid grid =
        DrawSketch(input, panel.width, panel.height, SketchGlyphs::kUnicode, aspect);
    SCOPED_TRACE(input.entries[0] + " " + input.entries[1] + " / " + input.entries[2] + " " +
                 input.entries[3] + " / " + input.entries[4] + " " + input.entries[5] + " in " +
                 std::to_string(panel.width) + "x" + std::to_string(panel.height) + " cells of " +
                 std::to_string(aspect));
    ASSERT_EQ(plan.points.size(), 3u);

    // Each marker in its own cell, inside the drawing area; of two in one cell, the lower number.
    for (const ShownPoint& p : plan.points) {
      const SketchCell cell = plan.frame.CellOf(p.a, p.b);
      ASSERT_GE(cell.row, 0);
      ASSERT_LT(cell.row, plan.areaRows);
      ASSERT_GE(cell.col, 0);
      ASSERT_LT(cell.col, plan.width);
      int lowest = p.number;
      for (const ShownPoint& q : plan.points)
        if (plan.frame.CellOf(q.a, q.b) == cell)
          lowest = std::min(lowest, q.number);
      EXPECT_EQ(grid.At(cell.row, cell.col), static_cast<char32_t>(U'0' + lowest));
    }
    if (input.solution.kind != SketchSolution::Kind::kCircle)
      continue;
    const SketchSolution& s = input.solution;
    const SketchCell centreCell = plan.frame.CellOf(s.centerA, s.centerB);
    bool centreCovered = false;
    for (const ShownPoint& p : plan.points)
      centreCovered |= plan.frame.CellOf(p.a, p.b) == centreCell;
    if (plan.wholeCircle) {
      ++circles;
      if (!centreCovered) {
        EXPECT_EQ(grid.At(centreCell.row, centreCell.col), U'+');
      }
    } else {
      ++arcs;
    }

    // Every dot lit is within one dot of the circle, measured on the screen: a dot's height is
    // dotAspect of its width.
    const DotPoint centre = plan.frame.DotOf(s.centerA, s.centerB);
    const double radius = s.radius / plan.frame.dotWidth();
    const double dotAspect = plan.frame.dotAspect();
    const std::vector<DotPoint> lit = LitDots(grid, 0, plan.areaRows);
    const int dots = static_cast<int>(lit.size());
    double worst = 0;
    for (const DotPoint& dot : lit)
      worst = std::max(
          worst, std::abs(std::hypot(dot.x - centre.x, (dot.y - centre.y) * dotAspect) - radius));
    // A picture of three rows, left where the elements take the rest, may hold nothing but the
    // markers where the points stand over one another.
    if (plan.areaRows > 3) {
      EXPECT_GT(dots, 0);
    }
    EXPECT_LE(worst, std::max(1.0, dotAspect));
  }
  // Both kinds of view were tried often enough to count.
  EXPECT_GT(circles, 300);
  EXPECT_GT(arcs, 100);
}

// Which side of the chord from point 1 to point 3 a place lies, on the screen: 1 on point 2's
// side, the arc's, -1 on the other, 0 within `band` dots of the chord's line, where the two
// sides meet near points 1 and 3.
class ChordSides {
 public:
  ChordSides(const SketchPlan& plan, double band)
      : dotAspect_(plan.frame.dotAspect()), band_(band) {
    first_ = Square(DotOfPoint(plan, 0));
    const DotPoint last = Square(DotOfPoint(plan, 2));
    chord_ = {last.x - first_.x, last.y - first_.y};
    length_ = std::hypot(chord_.x, chord_.y);
    arcSide_ = Across(Square(DotOfPoint(plan, 1))) > 0 ? 1 : -1;
  }

  int SideOf(DotPoint dot) const {
    const double across = Across(Square(dot));
    if (std::abs(across) <= band_)
      return 0;
    return across > 0 ? arcSide_ : -arcSide_;
  }

 private:
  static DotPoint DotOfPoint(const SketchPlan& plan, int i) {
    const ShownPoint& p = plan.points[static_cast<std::size_t>(i)];
    return plan.frame.DotOf(p.a, p.b);
  }
  DotPoint Square(DotPoint p) const { return {p.x, p.y * dotAspect_}; }
  // Signed distance from the chord's line, in dot widths.
  double Across(DotPoint p) const {
    return (chord_.x * (p.y - first_.y) - chord_.y * (p.x - first_.x)) / length_;
  }

  double dotAspect_;
  double band_;
  DotPoint first_;
  DotPoint chord_;
  double length_ = 1;
  int arcSide_ = 1;
};

// The arc from point 1 through 2 to 3 lights every dot it passes and the rest of the circle every
// third: on the arc's side of the chord the dots lit stand at least 0.65 a dot of the circle's
// length apart, on the other side at most 0.5 (one in three of the dots passed, which are at most
// the square root of 2 a dot). In ASCII, where a cell has one glyph, a cell of the arc is ":" and
// one of the rest "."; either kind on the wrong side stands within a cell of the chord's line.
TEST(SketchPropertyTest, TheArcIsDrawnInFullDotsAndTheRestOfItsCircleSparse) {
  RandomTriangles triangles;
  int judged = 0;
  for (int i = 0; i < 1500; ++i) {
    const SketchInput input = triangles.Next();
    const Panel panel = kPanels[i % std::size(kPanels)];
    const double aspect = kCellAspects[i % std::size(kCellAspects)];
    const SketchPlan plan = PlanSketch(input, panel.width, panel.height, aspect);
    if (input.solution.kind != SketchSolution::Kind::kCircle || !plan.wholeCircle)
      continue;
    SCOPED_TRACE(input.entries[0] + " " + input.entries[1] + " / " + input.entries[2] + " " +
                 input.entries[3] + " / " + input.entries[4] + " " + input.entries[5] + " in " +
                 std::to_string(panel.width) + "x" + std::to_string(panel.height) + " cells of " +
                 std::to_string(aspect));
    const double dotAspect = plan.frame.dotAspect();
    // Cells hold several dots: a cell's centre may stand this far from the dots it holds.
    const ChordSides cells(plan, std::hypot(1.0, 2 * dotAspect) + 1);
    const ChordSides dots(plan, 2 * std::max(1.0, dotAspect));
    // The cells that hide the curve: the markers and the centre.
    const auto hidden = [&](int row, int col) {
      for (const ShownPoint& p : plan.points)
        if (plan.frame.CellOf(p.a, p.b) == SketchCell{row, col})
          return true;
      const SketchCell centre = plan.frame.CellOf(input.solution.centerA, input.solution.centerB);
      return centre == SketchCell{row, col};
    };

    // The circle's length on each side, in dots, where no marker hides it.
    const SketchSolution& s = input.solution;
    const DotPoint centre = plan.frame.DotOf(s.centerA, s.centerB);
    const double radius = s.radius / plan.frame.dotWidth();
    double length[3] = {0, 0, 0};  // the other side, the band, the arc's side
    constexpr int kSamples = 8000;
    DotPoint previous{centre.x + radius, centre.y};
    for (int k = 1; k <= kSamples; ++k) {
      const double t = 2 * 3.14159265358979323846 * k / kSamples;
      const DotPoint p{centre.x + radius * std::cos(t),
                       centre.y + radius / dotAspect * std::sin(t)};
      const int row = static_cast<int>(std::floor(p.y / 4));
      const int col = static_cast<int>(std::floor(p.x / 2));
      if (!hidden(row, col))
        length[dots.SideOf(p) + 1] += std::hypot(p.x - previous.x, p.y - previous.y);
      previous = p;
    }
    const SketchGrid braille =
        DrawSketch(input, panel.width, panel.height, SketchGlyphs::kUnicode, aspect);
    double lit[3] = {0, 0, 0};
    for (const DotPoint& dot : LitDots(braille, 0, plan.areaRows)) {
      if (!hidden(static_cast<int>(dot.y / 4), static_cast<int>(dot.x / 2)))
        ++lit[dots.SideOf(dot) + 1];
    }
    if (length[0] >= 40 && length[2] >= 40) {
      ++judged;
      EXPECT_GE(lit[2], 0.65 * length[2] - 4) << lit[2] << " dots along " << length[2];
      EXPECT_LE(lit[0], 0.5 * length[0] + 4) << lit[0] << " dots along " << length[0];
    }

    const SketchGrid ascii =
        DrawSketch(input, panel.width, panel.height, SketchGlyphs::kAscii, aspect);
    for (int row = 0; row < plan.areaRows; ++row) {
      for (int col = 0; col < plan.width; ++col) {
        const char32_t c = ascii.At(row, col);
        if (c != U':' && c != U'.')
          continue;
        const int side = cells.SideOf({2.0 * col + 1, 4.0 * row + 2});
        EXPECT_NE(side, c == U':' ? -1 : 1)
            << "'" << static_cast<char>(c) << "' at row " << row << ", column " << col;
      }
    }
  }
  EXPECT_GT(judged, 150);
}

}  // namespace
}  // namespace quorvel

namespace quorvel {
namespace {

// The longest entries there are, a point at the far end of the range, and points a hair apart:
// whatever the solver makes of them, the sketch stays inside its panel and marks every point.
TEST(SketchPropertyTest, TheFarthestAndNearestEntriesStayInsideThePanel) {
  const std::array<std::string, 6> triangles[] = {
      {"999999999999999999", "-999999999999999999", "-999999999999999999", "999999999999999999",
       "999999999999999999", "999999999999999999"},
      {"0", "0", ".00000000000000001", "0", "0", ".00000000000000001"},
      {"1000000000000", "0", "1000000000000.001", "0", "1000000000000", "0.001"},
      {"0", "0", "1", "1", "2", "2.0000000000000001"},
      {"-5", "-5", "-5", "-5", "-5", "-5"},
      {"-", ".", "-.", "0", ".", "-"},
  };
  for (const auto& entries : triangles) {
    SketchInput input;
    input.entries = entries;
    input.solution = CircleThrough(entries);
    for (const Panel& panel : kPanels) {
      SCOPED_TRACE(entries[0] + " " + entries[2] + " in " + std::to_string(panel.width));
      const SketchPlan plan = PlanSketch(input, panel.width, panel.height, 2);
      const SketchGrid grid = DrawSketch(input, panel.width, panel.height, SketchGlyphs::kAscii, 2);
      for (const ShownPoint& p : plan.points) {
        const SketchCell cell = plan.frame.CellOf(p.a, p.b);
        ASSERT_TRUE(cell.row >= 0 && cell.row < plan.areaRows && cell.col >= 0 &&
                    cell.col < plan.width);
        EXPECT_GE(grid.At(cell.row, cell.col), U'1');
        EXPECT_LE(grid.At(cell.row, cell.col), static_cast<char32_t>(U'0' + p.number));
      }
    }
  }
}

// The panel a terminal of rows x cols gives the sketch: right of the screen from column 82 where
// 30 columns are left there, else below it from row 27, 79 columns wide.
Panel PanelOf(int rows, int cols) {
  if (cols >= 111)
    return {cols - 81, rows};
  return {79, rows - 26};
}

// The terminal sizes the sketch is measured at: from the smallest with a panel at the right to
// 300x100, and the panels below an 80-column screen up to 100 rows.
std::vector<std::pair<int, int>> TerminalSizes() {
  std::vector<std::pair<int, int>> sizes;
  for (int cols = 111; cols <= 300; cols += 7)
    for (int rows = 24; rows <= 100; rows += 7)
      sizes.push_back({rows, cols});
  sizes.push_back({100, 300});
  for (int rows = 35; rows <= 100; rows += 5)
    sizes.push_back({rows, 90});
  return sizes;
}

// Circles whose three points stay away from their extremes (so that no marker hides the dots
// that give the circle's width and height), from a millimetre to ten thousand kilometres, near
// the origin and at UTM coordinates.
SketchInput CircleOf(double centreA, double centreB, double radius) {
  SketchInput input;
  constexpr double kDegree = 3.14159265358979323846 / 180;
  int field = 0;
  for (double angle : {30.0, 150.0, 250.0}) {
    char text[40];
    std::snprintf(text, sizeof text, "%.17g", centreA + radius * std::sin(angle * kDegree));
    input.entries[static_cast<std::size_t>(field++)] = text;
    std::snprintf(text, sizeof text, "%.17g", centreB + radius * std::cos(angle * kDegree));
    input.entries[static_cast<std::size_t>(field++)] = text;
  }
  input.solution = {SketchSolution::Kind::kCircle, centreA, centreB, radius};
  input.elements = kElements;
  return input;
}

const SketchInput kCircles[] = {CircleOf(0, 0, 0.0007), CircleOf(0, 0, 300),
                                CircleOf(5000000, 300000, 12.5), CircleOf(-3e6, 4e6, 1e7)};

// The length a label names: "200", "0.0005", "1e12".
double LabelLength(std::u32string_view label) {
  std::string text;
  for (char32_t c : label)
    text += static_cast<char>(c);
  return std::stod(text);
}

// The label's digits are one 1, 2 or 5 and zeros.
bool IsRoundLength(double length) {
  const double mantissa = length / std::pow(10.0, std::floor(std::log10(length) + 1e-9));
  for (double round : {1.0, 2.0, 5.0})
    if (std::abs(mantissa - round) < 1e-9)
      return true;
  return false;
}

struct MeasuredBar {
  double span = 0;   // between the middles of its end marks, in coordinate units
  double label = 0;  // the length its label names
};

// The bar as the legend row shows it. In braille its end marks are the dot columns lit top to
// bottom; in ASCII the two "|".
MeasuredBar MeasureBar(const SketchGrid& grid, const SketchPlan& plan, SketchGlyphs glyphs) {
  const std::u32string row = grid.Row(plan.LegendRow());
  const std::size_t legendEnd = row.find(U' ', row.find(U' ') + 1);
  int first = -1, last = -1;  // in dots
  std::size_t barEnd = 0;
  for (std::size_t col = legendEnd; col < row.size(); ++col) {
    const char32_t c = row[col];
    const int x = 2 * static_cast<int>(col);
    std::vector<int> marks;
    if (glyphs == SketchGlyphs::kUnicode && IsBraille(c)) {
      const unsigned bits = c - U'\u2800';
      if ((bits & 0x47) == 0x47)
        marks.push_back(x);
      if ((bits & 0xB8) == 0xB8)
        marks.push_back(x + 1);
      barEnd = col + 1;
    } else if (glyphs == SketchGlyphs::kAscii && (c == U'|' || c == U'-')) {
      if (c == U'|')
        marks.push_back(x + 1);  // a cell's middle
      barEnd = col + 1;
    }
    for (int mark : marks) {
      if (first < 0)
        first = mark;
      last = mark;
    }
  }
  MeasuredBar bar;
  bar.span = (last - first) * plan.frame.dotWidth();
  const std::size_t labelStart = row.find_first_not_of(U' ', barEnd);
  const std::size_t labelEnd = std::min(row.find(U' ', labelStart), row.size());
  bar.label = LabelLength(row.substr(labelStart, labelEnd - labelStart));
  return bar;
}

TEST(SketchPropertyTest, TheBarSpansItsLabelAndTheCircleIsRoundAtEverySizeAndShape) {
  int measured = 0;
  for (const auto& [rows, cols] : TerminalSizes()) {
    const Panel panel = PanelOf(rows, cols);
    for (double aspect : kCellAspects) {
      for (const SketchInput& input : kCircles) {
        SCOPED_TRACE(std::to_string(cols) + "x" + std::to_string(rows) + ", cells of " +
                     std::to_string(aspect) + ", radius " + input.entries[0]);
        const SketchPlan plan = PlanSketch(input, panel.width, panel.height, aspect);
        ASSERT_TRUE(plan.measurable && plan.wholeCircle);
        const double dotWidth = plan.frame.dotWidth();
        for (SketchGlyphs glyphs : {SketchGlyphs::kUnicode, SketchGlyphs::kAscii}) {
          const SketchGrid grid = DrawSketch(input, panel.width, panel.height, glyphs, aspect);
          const MeasuredBar bar = MeasureBar(grid, plan, glyphs);
          EXPECT_TRUE(IsRoundLength(bar.label)) << bar.label;
          // Within a dot in braille, and within half a cell, as wide, in ASCII.
          EXPECT_LE(std::abs(bar.span - bar.label), dotWidth * (1 + 1e-9))
              << "span " << bar.span << " for " << bar.label << ", a dot " << dotWidth;
          if (glyphs == SketchGlyphs::kAscii)
            continue;
          // Width and height on the screen, in a dot's width: a dot is dotAspect as high.
          const std::vector<DotPoint> lit = LitDots(grid, 0, plan.areaRows);
          ASSERT_FALSE(lit.empty());
          double left = lit[0].x, right = left, top = lit[0].y, bottom = top;
          for (const DotPoint& dot : lit) {
            left = std::min(left, dot.x);
            right = std::max(right, dot.x);
            top = std::min(top, dot.y);
            bottom = std::max(bottom, dot.y);
          }
          const double dotAspect = aspect / 2;
          const double wide = right - left + 1;
          const double high = (bottom - top + 1) * dotAspect;
          EXPECT_LE(std::abs(wide - high), std::max(1.0, dotAspect) * (1 + 1e-9))
              << wide << " dots wide, " << high << " high";
          ++measured;
        }
      }
    }
  }
  EXPECT_GT(measured, 2000);
}

}  // namespace
}  // namespace quorvel
