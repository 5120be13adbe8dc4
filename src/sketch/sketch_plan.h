#pragma once

#include <string>
#include <vector>

#include "sketch/sketch_input.h"

namespace quorvel {

// A place in the drawing area, in dots: a terminal cell is two dots wide and four tall, so a dot
// is square only where the cell is twice as tall as it is wide. x grows to the right, y
// downwards, from the area's top-left corner.
struct DotPoint {
  double x = 0;
  double y = 0;
};

// One cell of the panel, 0-based.
struct SketchCell {
  int row = 0;
  int col = 0;
  bool operator==(const SketchCell&) const = default;
};

// A point as the program reads its fields.
struct ShownPoint {
  int number = 0;  // 1, 2 or 3
  double a = 0;    // first coordinate (N or X)
  double b = 0;    // second coordinate (E or Y)
};

// How the coordinates land on the panel: one scale for both axes on the screen, so a dot spans
// as many coordinate units across as its width on the screen allows and as many down as its
// height does. Positions are measured from the view's lowest corner, so that coordinates of 1e12
// that differ by millimetres keep their differences exactly.
class SketchFrame {
 public:
  SketchFrame() = default;
  SketchFrame(AxisLabels labels, double left, double bottom, double dotWidth, double dotHeight,
              double offsetX, double offsetY, int areaDotsHigh);

  // Where an entry point (first, second coordinate) falls, in dots.
  DotPoint DotOf(double a, double b) const;
  // The cell that holds that place.
  SketchCell CellOf(double a, double b) const;
  // Coordinate units a dot spans across and down.
  double dotWidth() const { return dotWidth_; }
  // A dot's height over its width on the screen.
  double dotAspect() const { return dotHeight_ / dotWidth_; }

 private:
  AxisLabels labels_ = AxisLabels::kNorthEast;
  double left_ = 0;    // the lowest rightward coordinate of the view's box
  double bottom_ = 0;  // the lowest upward coordinate of the view's box
  double dotWidth_ = 1;
  double dotHeight_ = 1;
  double offsetX_ = 0;  // dots from the area's left edge to the box's left edge
  double offsetY_ = 0;  // dots from the area's bottom edge to the box's bottom edge
  int areaDotsHigh_ = 0;
};

// What is drawn and where, before any cell is drawn.
struct SketchPlan {
  int width = 0;  // of the panel, in cells
  int height = 0;
  int areaRows = 0;  // rows of the drawing area, at the top; the elements, legend and status follow
  // The points marked: those with both fields filled; once the solver has answered for the
  // entries, all three as it took them, an empty field as 0.
  std::vector<ShownPoint> points;
  SketchSolution solution;
  // True when the circle is drawn whole with its centre; false for a circle much larger than its
  // points, of which only the arc near them is drawn, with an arrow towards the centre.
  bool wholeCircle = true;
  // True when the view has an extent to measure, so that a scale bar means something.
  bool measurable = false;
  SketchFrame frame;
  // The curve's elements in the rows they take under the drawing area; none without a circle.
  std::vector<std::u32string> elements;
  // The status text in the rows it takes at the bottom, none to kMostStatusRows.
  std::vector<std::u32string> status;

  // The row with the axes and the scale bar, under the elements.
  int LegendRow() const { return areaRows + static_cast<int>(elements.size()); }
};

// `cellAspect`: a terminal cell's height over its width on the screen, as the terminal measures
// it (a shape no font has is left out there), so that circles come out round and angles true.
SketchPlan PlanSketch(const SketchInput& input, int width, int height, double cellAspect);

}  // namespace quorvel
