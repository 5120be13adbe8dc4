/*
 * Compares the panels DrawSketch makes with pictures written out cell by cell. Small builders each
 * make the SketchInput for one situation, with the solution filled in by hand so that the solver
 * plays no part. The case table joins an input to its labels, size and glyphs, and one
 * parameterized test draws them all through SketchPicture. Two plain tests then look at the status
 * row and at panel sizes down to zero.
 */
#include <gtest/gtest.h>

#include <string>

#include "sketch/draw_sketch.h"
#include "sketch_picture.h"

namespace quorvel {
namespace {

using Kind = SketchSolution::Kind;

// The third worked triangle of the solver, whose circle has its centre at (4, 4).
SketchInput Triangle() {
  SketchInput input;
  input.entries = {"3", "7", "3", "1", "5", "1"};
  // Each point is 1 from the centre one way and 3 the other, so the radius is the square root of 1
  // + 9.
  input.solution = {Kind::kCircle, 4, 4, 3.1622776601683795};
  return input;
}

SketchInput Unsolved(SketchInput input) {
  // An empty solution is neither a circle nor a line, so the panel shows the points without any
  // curve.
  input.solution = {};
  return input;
}

SketchInput WithStatus(SketchInput input, std::string status) {
  input.status = std::move(status);
  return input;
}

// An arc of 20 through points 0.01 off a straight line: the radius is 5000.
SketchInput Huge() {
  SketchInput input;
  input.entries = {"0", "0", "0.01", "10", "0", "20"};
  // The middle point stands 0.01 off a chord of 20, which gives the radius (10 * 10 + 0.01 * 0.01)
  // / (2 * 0.01) = 5000.005. The centre lies that far back from the middle point: 0.01 - 5000.005
  // = -4999.995.
  input.solution = {Kind::kCircle, -4999.995, 10, 5000.005};
  return input;
}

SketchInput OnOneLine() {
  SketchInput input;
  input.entries = {"0", "0", "1", "1", "2", "2"};
  input.solution.kind = Kind::kOneLine;
  return input;
}

// Point 2 lacks a coordinate and point 3 both: only point 1 is shown.
SketchInput OnePoint() {
  SketchInput input;
  // An empty entry is missing here, not 0 as it is for the solver; otherwise points 2 and 3 would
  // show up as well.
  input.entries = {"5001000", "5000100", "", "7", "", ""};
  return input;
}

SketchInput TwoEqual() {
  SketchInput input;
  input.entries = {"1", "1", "1", "1", "", ""};
  // The kind asks for a line, but two equal points give it no direction, so none is drawn.
  input.solution.kind = Kind::kOneLine;
  return input;
}

SketchInput AllEmpty() {
  SketchInput input;
  // A line is asked for with no point to lay it through, which must leave the drawing area blank.
  input.solution.kind = Kind::kOneLine;
  return input;
}

SketchInput Trillions() {
  SketchInput input;
  input.entries = {"1000000000000", "0", "0", "1000000000000", "-1000000000000", "0"};
  // All three points lie on the axes, 1e12 from the origin.
  input.solution = {Kind::kCircle, 0, 0, 1e12};
  return input;
}

// A right triangle with legs of 1 mm at UTM coordinates.
SketchInput Millimetre() {
  SketchInput input;
  input.entries = {"5000000", "300000", "5000000.001", "300000", "5000000", "300000.001"};
  // The right angle is at point 1, so the centre is the middle of the side from point 2 to point
  // 3, and the radius is half of 0.001 times the square root of 2.
  input.solution = {Kind::kCircle, 5000000.0005, 300000.0005, 0.0007071067811865476};
  return input;
}

struct PictureCase {
  // Becomes part of the test's name, so it must be unique and hold only letters, digits and
  // underscores.
  const char* name;
  SketchInput input;
  // Decides which entry of a pair runs upwards. Point 1 of Triangle, 3 and 7, sits low on the
  // right under kNorthEast (north 3, east 7) but high on the left under kXY (x 3, y 7).
  SketchLabels labels;
  // In cells. Triangle at 40 wide has the same size as at 30 and just moves to the middle, because
  // the height is what limits it.
  int width;
  // The last two rows go to the axes with the scale and to the status, so a height of 12 leaves 10
  // rows to draw in.
  int height;
  // With kUnicode the curve is made of Braille cells, each 2 dots wide and 4 high; with kAscii a
  // cell the curve touches becomes one full stop. Digits and the centre's plus sign are the same
  // in both.
  SketchGlyphs glyphs;
  // Starts with a newline, as SketchPicture's result does, then has one line of width cells and a
  // closing bar for each row.
  const char* picture;
};

class SketchPictureTest : public ::testing::TestWithParam<PictureCase> {};

TEST_P(SketchPictureTest, DrawsThePanel) {
  const PictureCase& c = GetParam();
  // The parameter is const and shared, so the labels go into a copy.
  SketchInput input = c.input;
  input.labels = c.labels;
  EXPECT_EQ(SketchPicture(DrawSketch(input, c.width, c.height, c.glyphs)), c.picture);
}

// Digits replace the curve where they meet. The scale bar fits its label: the Triangle circle is
// 6.32 across and takes about 18 cells, so a length of 2 takes about 6. With a single distinct
// point there is no extent to measure, and the bar is left out. When the circle is far larger than
// its points, only the arc near them is drawn, and an arrow with the radius points towards the
// centre, down in this case because it lies to the south.
INSTANTIATE_TEST_SUITE_P(
    Pictures, SketchPictureTest,
    ::testing::Values(PictureCase{"ATriangleWithItsCircleAndCentreNorthUp", Triangle(),
                                  SketchLabels::kNorthEast, 30, 12, SketchGlyphs::kUnicode,
                                  R"(
          ⢀⡠⠤⠖⠒⠒⠒⠢⢤⣀          |
        ⣠⠖⠉        ⠈⠑⢦⡀       |
       ⡼⠁             ⠱⡄      |
      3⠁               ⢹⡀     |
      ⡇        +        ⡇     |
      ⡇                ⢀⡇     |
      2⡄               1      |
       ⠹⣄            ⢀⡜⠁      |
        ⠈⠓⢤⡀      ⢀⣠⠔⠋        |
           ⠈⠉⠓⠒⠒⠒⠊⠉           |
↑N →E   ├────┤ 2              |
                              |
)"},
                      PictureCase{"TheSameNumbersAsXAndYTurnThePicture", Triangle(),
                                  SketchLabels::kXY, 30, 12, SketchGlyphs::kUnicode,
                                  R"(
          ⢀⡠1⠖⠒⠒⠒⠢⢤⣀          |
        ⣠⠖⠉        ⠈⠑⢦⡀       |
       ⡼⠁             ⠱⡄      |
      ⡸⠁               ⢹⡀     |
      ⡇        +        ⡇     |
      ⡇                ⢀⡇     |
      ⠸⡄               ⡼      |
       ⠹⣄            ⢀⡜⠁      |
        ⠈⠓⢤⡀      ⢀⣠⠔⠋        |
           ⠈2⠓⠒⠒⠒⠊3           |
↑Y →X   ├────┤ 2              |
                              |
)"},
                      PictureCase{"WithoutUtf8TheCurveIsDotsAndTheMarkersStay", Triangle(),
                                  SketchLabels::kXY, 30, 12, SketchGlyphs::kAscii,
                                  R"(
          ..1.......          |
        ...        ....       |
       ..             ..      |
      ..               ..     |
      .        +        .     |
      .                ..     |
      ..               .      |
       ..            ...      |
        ....      ....        |
           .2.....3           |
^Y >X   |----| 2              |
                              |
)"},
                      PictureCase{"BeforeF10OnlyThePoints", Unsolved(Triangle()), SketchLabels::kXY,
                                  30, 12, SketchGlyphs::kUnicode,
                                  R"(
            1                 |
                              |
                              |
                              |
                              |
                              |
                              |
                              |
                              |
            2     3           |
↑Y →X   ├────┤ 2              |
                              |
)"},
                      PictureCase{"ACircleMuchLargerThanItsPointsIsAnArcWithAnArrowToTheCentre",
                                  Huge(), SketchLabels::kNorthEast, 30, 12, SketchGlyphs::kUnicode,
                                  R"(
                              |
                              |
                              |
                              |
                              |
⠉1⠉⠉⠉⠉⠉⠉⠉⠉⠉⠉⠉⠉⠉2⠉⠉⠉⠉⠉⠉⠉⠉⠉⠉⠉⠉⠉3|
                              |
                              |
          centre 5000         |
               ↓              |
↑N →E   ├─────┤ 5             |
                              |
)"},
                      PictureCase{"PointsOnOneLineGetTheLineAndNoCircle", OnOneLine(),
                                  SketchLabels::kNorthEast, 30, 12, SketchGlyphs::kUnicode,
                                  R"(
                       ⡠3     |
                     ⡠⠊       |
                   ⡠⠊         |
                 ⡠⠊           |
               2⠊             |
             ⡠⠊               |
           ⡠⠊                 |
         ⡠⠊                   |
       ⡠⠊                     |
     ⡠1                       |
↑N →E   ├───────┤ 1           |
                              |
)"},
                      PictureCase{"OnePointHasNoScale", OnePoint(), SketchLabels::kNorthEast, 30, 8,
                                  SketchGlyphs::kUnicode,
                                  R"(
                              |
                              |
               1              |
                              |
                              |
                              |
↑N →E                         |
                              |
)"},
                      PictureCase{"TwoEqualPointsShowTheFirstAndNoLine", TwoEqual(),
                                  SketchLabels::kNorthEast, 30, 8, SketchGlyphs::kUnicode,
                                  R"(
                              |
                              |
               1              |
                              |
                              |
                              |
↑N →E                         |
                              |
)"},
                      PictureCase{"AllEmptyLeavesOnlyTheAxes", AllEmpty(), SketchLabels::kNorthEast,
                                  30, 6, SketchGlyphs::kUnicode,
                                  R"(
                              |
                              |
                              |
                              |
↑N →E                         |
                              |
)"},
                      PictureCase{"CoordinatesOf1e12", Trillions(), SketchLabels::kNorthEast, 30,
                                  12, SketchGlyphs::kUnicode,
                                  R"(
          ⢀⡠⠤⠖⠒1⠒⠢⢤⣀          |
        ⣠⠖⠉        ⠈⠑⢦⡀       |
       ⡼⠁             ⠱⡄      |
      ⡸⠁               ⢹⡀     |
      ⡇        +        2     |
      ⡇                ⢀⡇     |
      ⠸⡄               ⡼      |
       ⠹⣄            ⢀⡜⠁      |
        ⠈⠓⢤⡀      ⢀⣠⠔⠋        |
           ⠈⠉⠓⠒3⠒⠊⠉           |
↑N →E   ├───────┤ 1e12        |
                              |
)"},
                      PictureCase{"AMillimetreTriangleAtUtmCoordinates", Millimetre(),
                                  SketchLabels::kNorthEast, 30, 12, SketchGlyphs::kUnicode,
                                  R"(
          ⣀⠤⠴⠒⠒⠒⠒⠤⣄⡀          |
       ⢀2⠊⠁        ⠉⠲⣄        |
      ⢠⠏             ⠈⢦       |
     ⢀⠏               ⠈⣇      |
     ⢸        +        ⢸      |
     ⢸                 ⣸      |
      ⢧               ⢠⠇      |
      ⠈⢧⡀            ⣠⠋       |
        1⠢⣄       ⣀⡤⠚3        |
           ⠉⠙⠒⠒⠒⠒⠉⠁           |
↑N →E   ├────┤ 0.0005         |
                              |
)"},
                      PictureCase{"TheStatusLineAfterAPrint",
                                  WithStatus(Triangle(), "printed on office"), SketchLabels::kXY,
                                  30, 12, SketchGlyphs::kAscii,
                                  R"(
          ..1.......          |
        ...        ....       |
       ..             ..      |
      ..               ..     |
      .        +        .     |
      .                ..     |
      ..               .      |
       ..            ...      |
        ....      ....        |
           .2.....3           |
^Y >X   |----| 2              |
printed on office             |
)"},
                      PictureCase{"TheStatusLineAfterAFault",
                                  WithStatus(Triangle(), "printer office: not accepting jobs"),
                                  SketchLabels::kNorthEast, 40, 12, SketchGlyphs::kUnicode, R"(
               ⢀⡠⠤⠖⠒⠒⠒⠢⢤⣀               |
             ⣠⠖⠉        ⠈⠑⢦⡀            |
            ⡼⠁             ⠱⡄           |
           3⠁               ⢹⡀          |
           ⡇        +        ⡇          |
           ⡇                ⢀⡇          |
           2⡄               1           |
            ⠹⣄            ⢀⡜⠁           |
             ⠈⠓⢤⡀      ⢀⣠⠔⠋             |
                ⠈⠉⠓⠒⠒⠒⠊⠉                |
↑N →E   ├────┤ 2                        |
printer office: not accepting jobs      |
)"}),
    [](const auto& info) { return std::string(info.param.name); });

// The printer's own words reach the panel, but nothing in them can speak to the terminal, and
// they end at the panel's edge.
TEST(SketchStatusTest, AFaultReasonIsShownSafeAndCutToThePanel) {
  const auto status = [](std::string text, int width, SketchGlyphs glyphs) {
    const SketchGrid grid = DrawSketch(WithStatus(Triangle(), std::move(text)), width, 12, glyphs);
    // Rows count from 0, so 11 is the last of the 12 and holds the status.
    return grid.Row(11);
  };
  EXPECT_EQ(status("printer office: not accepting jobs", 40, SketchGlyphs::kUnicode),
            U"printer office: not accepting jobs      ");
  // The escape byte must come out as four visible characters. Passed through as it is, it would
  // start a sequence that clears the terminal.
  EXPECT_EQ(status("printer office: \x1b[2Jgone", 40, SketchGlyphs::kUnicode),
            U"printer office: \\x1B[2Jgone             ");
  // The text has 34 characters: 29 are kept, and the mark that shows the cut takes the last of the
  // 30 cells.
  EXPECT_EQ(status("printer office: not accepting jobs", 30, SketchGlyphs::kUnicode),
            U"printer office: not accepting…");
  EXPECT_EQ(status("printer office: not accepting jobs", 30, SketchGlyphs::kAscii),
            U"printer office: not accepting~");
}

// Panels too small to draw in, or of no size at all, are drawn without a fault.
TEST(SketchStatusTest, PanelsOfAnySizeAreDrawnWithinThemselves) {
  for (int width : {0, 1, 2, 5, 30})
    for (int height : {0, 1, 2, 3, 9}) {
      // Huge brings in the arc, the arrow and its label, and the status adds a text longer than
      // the narrow panels.
      const SketchGrid grid = DrawSketch(WithStatus(Huge(), "printed on office"), width, height,
                                         SketchGlyphs::kUnicode);
      // The size must come back as asked, with 0 kept as 0 and not raised to some minimum.
      EXPECT_EQ(grid.width(), width);
      EXPECT_EQ(grid.height(), height);
    }
}

}  // namespace
}  // namespace quorvel
