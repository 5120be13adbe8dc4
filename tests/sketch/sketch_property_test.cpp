#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdio>
#include <random>
#include <string>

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
    input.labels = unit(random_) < 0.5 ? SketchLabels::kNorthEast : SketchLabels::kXY;
    input.solution = CircleThrough(input.entries);
    return input;
  }

 private:
  std::mt19937_64 random_{20261225};
};

bool IsBraille(char32_t c) {
  return c >= U'\u2800' && c <= U'\u28FF';
}

TEST(SketchPropertyTest, MarkersCentreAndCurveLieWhereTheCoordinatesMapTo) {
  RandomTriangles triangles;
  int circles = 0, arcs = 0;
  for (int i = 0; i < 1500; ++i) {
    const SketchInput input = triangles.Next();
    const Panel panel = kPanels[i % std::size(kPanels)];
    const SketchPlan plan = PlanSketch(input, panel.width, panel.height);
    const SketchGrid grid = DrawSketch(input, panel.width, panel.height, SketchGlyphs::kUnicode);
    SCOPED_TRACE(input.entries[0] + " " + input.entries[1] + " / " + input.entries[2] + " " +
                 input.entries[3] + " / " + input.entries[4] + " " + input.entries[5] + " in " +
                 std::to_string(panel.width) + "x" + std::to_string(panel.height));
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

    // Every dot lit is within one dot of the circle.
    const DotPoint centre = plan.frame.DotOf(s.centerA, s.centerB);
    const double radius = s.radius / plan.frame.dotSize();
    int dots = 0;
    double worst = 0;
    for (int row = 0; row < plan.areaRows; ++row) {
      for (int col = 0; col < plan.width; ++col) {
        const char32_t c = grid.At(row, col);
        if (!IsBraille(c))
          continue;
        static constexpr int kBitX[8] = {0, 0, 0, 1, 1, 1, 0, 1};
        static constexpr int kBitY[8] = {0, 1, 2, 0, 1, 2, 3, 3};
        for (int bit = 0; bit < 8; ++bit) {
          if (((c - U'\u2800') & (1u << bit)) == 0)
            continue;
          ++dots;
          const double x = 2 * col + kBitX[bit] + 0.5;
          const double y = 4 * row + kBitY[bit] + 0.5;
          worst = std::max(worst, std::abs(std::hypot(x - centre.x, y - centre.y) - radius));
        }
      }
    }
    EXPECT_GT(dots, 0);
    EXPECT_LE(worst, 1.0);
  }
  // Both kinds of view were tried often enough to count.
  EXPECT_GT(circles, 300);
  EXPECT_GT(arcs, 100);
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
      const SketchPlan plan = PlanSketch(input, panel.width, panel.height);
      const SketchGrid grid = DrawSketch(input, panel.width, panel.height, SketchGlyphs::kAscii);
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

}  // namespace
}  // namespace quorvel
