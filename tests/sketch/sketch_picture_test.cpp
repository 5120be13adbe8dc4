/*
 * Draws sketch panels from hand-built inputs and compares them with pictures written out in the
 * source. Small functions build the inputs, some by altering a copy of another, and two tables
 * pair them with a size, a glyph set and the rows expected. The first table checks whole panels
 * through SketchPicture; the second checks the bottom rows, where the status stands, and the
 * legend above them. A last test goes through small and empty sizes. Nothing is solved here:
 * centres, radii and element texts are given ready made.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string>
#include <vector>

#include "sketch/draw_sketch.h"
#include "sketch_picture.h"

namespace quorvel {
namespace {

using Kind = SketchSolution::Kind;

// The third worked triangle of the solver, whose circle has its centre at (4, 4).
SketchInput Triangle() {
  // Two numbers make a point, so these are (3, 7), (3, 1) and (5, 1). Each lies 1 and 3 away from
  // (4, 4) along the two axes, and sqrt(1 + 9) = 3.1623 is the radius. Points 1 and 3 are the ends
  // of a diameter, as their midpoint is (4, 4), so the arc from 1 through 2 to 3 is half the
  // circle.
  SketchInput input;
  input.entries = {"3", "7", "3", "1", "5", "1"};
  input.solution = {Kind::kCircle, 4, 4, 3.1622776601683795};
  return input;
}

// Takes its input by value, so the caller's copy keeps its circle. Resetting the solution leaves
// entries that are typed but not calculated, the state before F10, for which the pictures show
// markers and no curve.
SketchInput Unsolved(SketchInput input) {
  input.solution = {};
  return input;
}

// The status changes the layout as well as the bottom row: a text that wraps onto three rows takes
// two more rows from the picture, so the same triangle is then drawn smaller.
SketchInput WithStatus(SketchInput input, std::string status) {
  input.status = std::move(status);
  return input;
}

// An arc of 20 through points 0.01 off a straight line: the radius is 5000.
SketchInput Huge() {
  SketchInput input;
  // From the centre at -4999.995 to point 2 at 0.01 is 5000.005, and sqrt(4999.995² + 10²) gives
  // the same to three decimals for points 1 and 3. At a scale that shows the points the curve is
  // flat and its centre far outside the panel. Under N/E labels the centre lies to the south, so
  // the arrow in the picture points down.
  input.entries = {"0", "0", "0.01", "10", "0", "20"};
  input.solution = {Kind::kCircle, -4999.995, 10, 5000.005};
  return input;
}

SketchInput OnOneLine() {
  SketchInput input;
  input.entries = {"0", "0", "1", "1", "2", "2"};
  // The kind alone is set, as no circle passes through (0, 0), (1, 1) and (2, 2); the centre and
  // the radius keep their defaults. The picture joins the points with a line instead of a curve.
  input.solution.kind = Kind::kOneLine;
  return input;
}

// Point 2 lacks a coordinate and point 3 both: only point 1 is shown.
SketchInput OnePoint() {
  SketchInput input;
  // Before a solution an empty field does not count as zero: point 2 is left out although its
  // second number is 7. One point spans no distance to scale by, so the picture has the marker in
  // the middle and axes without a bar, however large the coordinates are.
  input.entries = {"5001000", "5000100", "", "7", "", ""};
  return input;
}

SketchInput ThreeEqual() {
  SketchInput input;
  // The kind is that of points on one line, but equal points give the line no direction and the
  // view no extent. All three markers would fall on one cell; the picture keeps the 1.
  input.entries = {"1", "1", "1", "1", "1", "1"};
  input.solution.kind = Kind::kOneLine;
  return input;
}

// Nothing typed, nothing solved.
SketchInput AllEmpty() {
  return SketchInput{};
}

// The worked triangle with E3 left empty, after F10: the solver took (5, 0) for point 3.
SketchInput EmptyFieldSolved() {
  SketchInput input;
  // The empty sixth entry counts as 0 once solved. From (5.75, 4), points 1 and 2 are 2.75 and 3
  // away along the axes, and (5, 0) is 0.75 and 4 away: 7.5625 + 9 and 0.5625 + 16 both give
  // 16.5625, the square of the radius. Point 3 therefore has a place on this circle, while the
  // same entries passed through Unsolved leave it without a marker.
  input.entries = {"3", "7", "3", "1", "5", ""};
  input.solution = {Kind::kCircle, 5.75, 4, std::sqrt(16.5625)};
  return input;
}

// A circle of radius 18 whose view makes a dot exactly 1 wide in a 30x12 panel: the bar's end
// marks stand 10 dots apart under the label 10, and the circle is 36 dots across.
SketchInput DotsOfOne() {
  SketchInput input;
  // Under N/E labels point 1 is due north of the centre, 2 due east and 3 due south, so the right
  // half is the arc. A braille cell is 2 dots wide, so 10 dots are 5 cells, and the end marks fill
  // the left dot column of two cells 5 apart. ASCII marks stand 5 whole cells apart, which is the
  // same 10 dots.
  input.entries = {"18", "0", "0", "18", "-18", "0"};
  input.solution = {Kind::kCircle, 0, 0, 18};
  return input;
}

SketchInput Trillions() {
  SketchInput input;
  // These are the points of DotsOfOne with 1e12 for 18, so the circle falls on the same cells and
  // just the bar differs. The radius is 18 dots, so a bar of 1e12 is 18 dots or 9 cells long, and
  // its label is in exponent form.
  input.entries = {"1000000000000", "0", "0", "1000000000000", "-1000000000000", "0"};
  input.solution = {Kind::kCircle, 0, 0, 1e12};
  return input;
}

// A right triangle with legs of 1 mm at UTM coordinates.
SketchInput Millimetre() {
  SketchInput input;
  // The legs run north from point 1 to 2 and east from 1 to 3. The right angle at 1 makes the side
  // from 2 to 3 the diameter, so the centre is 0.0005 from point 1 both ways and the radius is
  // 0.001 * sqrt(2) / 2 = 0.000707. A double near 5000000 steps by about 1e-9, so a millimetre
  // still spans about a million steps.
  input.entries = {"5000000", "300000", "5000000.001", "300000", "5000000", "300000.001"};
  input.solution = {Kind::kCircle, 5000000.0005, 300000.0005, 0.0007071067811865476};
  return input;
}

// A curve of 60 degrees and radius 300 at survey coordinates, turning right from east of its
// centre to south-south-west of it, with the elements the panel is handed for it at 4 places.
SketchInput SixtyDegrees() {
  SketchInput input;
  // Seen from the centre, the points are at (0, 300), (-150, 259.8076) and (-259.8076, 150), which
  // are azimuths of 90, 120 and 150 degrees.
  input.entries = {"5000", "3300", "4850", "3259.8076", "4740.1924", "3150"};
  input.solution = {Kind::kCircle, 5000, 3000, 300};
  // L = 300 * pi / 3, LC = 2 * 300 * sin 30, T = 300 * tan 30, E = 300 * (1 / cos 30 - 1) and M =
  // 300 * (1 - cos 30). The chord goes 259.8076 south and 150 west, hence 210 degrees. The order
  // matters: in two columns the elements are taken in pairs, left then right.
  input.elements = {{"Δ", "60°00'00.0\""}, {"Δ", "60°"},      {"L", "314.1593"},
                    {"LC", "300"},         {"T", "173.2051"}, {"E", "46.4102"},
                    {"M", "40.1924"},      {"turn", "right"}, {"chord", "S 30°00'00.0\" W"},
                    {"az", "210°"}};
  return input;
}

// The same as a terminal without Unicode is handed it.
SketchInput SixtyDegreesInAscii() {
  SketchInput input = SixtyDegrees();
  // The drawing shows element texts as they are handed in, so these have to be ASCII already: the
  // 270-degree panel drawn with ASCII glyphs still carries its Δ and ° signs. Here delta is one
  // cell longer than turn, so the values of the right column start after 6 cells instead of 5.
  input.elements = {{"delta", "60d00'00.0\""},
                    {"delta", "60 deg"},
                    {"L", "314.1593"},
                    {"LC", "300"},
                    {"T", "173.2051"},
                    {"E", "46.4102"},
                    {"M", "40.1924"},
                    {"turn", "right"},
                    {"chord", "S 30d00'00.0\" W"},
                    {"az", "210 deg"}};
  return input;
}

// Three quarters of a circle of radius 10 round the origin, clockwise from north through
// south-east to west: the arc is the longer one.
SketchInput ThreeQuarters() {
  SketchInput input;
  // The points have azimuths of 0, 135 and 270 degrees. Points 1 and 3 alone would also fit a
  // quarter turn the other way; point 2 settles that the arc is the three quarters through it.
  input.entries = {"10", "0", "-7.0711", "7.0711", "0", "-10"};
  input.solution = {Kind::kCircle, 0, 0, 10};
  // L = 10 * 1.5 * pi, LC = 2 * 10 * sin 135 and M = 10 * (1 - cos 135). There is no T or E,
  // because the tangents at the ends do not meet ahead of a curve that turns by 180 degrees or
  // more. Eight elements in one column of a panel 24 high leave 24 - 8 - 2 = 14 rows of picture.
  input.elements = {{"Δ", "270°00'00.0\""},
                    {"Δ", "270°"},
                    {"L", "47.1239"},
                    {"LC", "14.1421"},
                    {"M", "17.0711"},
                    {"turn", "right"},
                    {"chord", "S 45°00'00.0\" W"},
                    {"az", "225°"}};
  return input;
}

// A curve of 30 degrees on a circle of radius 10, turning left from azimuth 105 to 75 round its
// centre: its chord points due north.
SketchInput ThirtyDegrees() {
  SketchInput input;
  // The azimuths fall from 105 through 90 to 75, which makes the turn a left one. Points 1 and 3
  // share the second number, 9.6593, so the chord has no east or west part.
  input.entries = {"-2.5882", "9.6593", "0", "10", "2.5882", "9.6593"};
  input.solution = {Kind::kCircle, 0, 0, 10};
  // Half the turn is 15 degrees, so E = 10 * (1 / cos 15 - 1) = .3528 and M = 10 * (1 - cos 15) =
  // .3407, both written without a leading zero. The arc stands out from its chord by that third of
  // a unit.
  input.elements = {{"Δ", "30°00'00.0\""}, {"Δ", "30°"},   {"L", "5.236"}, {"LC", "5.1764"},
                    {"T", "2.6795"},       {"E", ".3528"}, {"M", ".3407"}, {"turn", "left"},
                    {"chord", "N"},        {"az", "0°"}};
  return input;
}

// Elements handed with no circle to show them with.
SketchInput WithElements(SketchInput input) {
  // The ten texts belong to another curve. Both pictures made from such an input have no element
  // rows: what counts is whether the solution is a circle, not whether elements were handed in.
  input.elements = SixtyDegrees().elements;
  return input;
}

struct PictureCase {
  // Becomes part of the test's name, so it has to be unique in the table and made of letters,
  // digits and underscores.
  const char* name;
  SketchInput input;
  AxisLabels labels;
  // Sizes are in cells. A braille cell has 2 by 4 dots, so a panel of 30 by 12 cells has 60 by 48
  // dots.
  int width;
  int height;
  SketchGlyphs glyphs;
  // At 2 the dots are evenly spaced both ways, as half a cell's width equals a quarter of its
  // height. At 20.0 / 9 they are further apart down than across, so a round circle takes more
  // columns.
  double cellAspect;  // a cell's height over its width
  // Starts with a newline and closes each row with a bar, as SketchPicture writes them, so blanks
  // at the end of a row count in the comparison.
  const char* picture;
};

// Keeps failure messages readable: GoogleTest prints the name and not the struct's bytes.
void PrintTo(const PictureCase& c, std::ostream* out) {
  *out << c.name;
}

class SketchPictureTest : public ::testing::TestWithParam<PictureCase> {};

TEST_P(SketchPictureTest, DrawsThePanel) {
  const PictureCase& c = GetParam();
  // The parameter is const, so the labels go into a copy. They choose the axes: under N/E the
  // first number of a pair runs up and the second to the right, under X/Y the first runs right and
  // the second up. Point 1 of the triangle, (3, 7), is thus at the lower right in one picture and
  // at the top in the other.
  SketchInput input = c.input;
  input.labels = c.labels;
  EXPECT_EQ(SketchPicture(DrawSketch(input, c.width, c.height, c.glyphs, c.cellAspect)), c.picture);
}

// From the top down, a panel holds the picture, the element rows, the legend with axes and bar,
// and the status, which keeps its row even when empty. At 79 by 14, five element rows leave 14 - 5
// - 2 = 7 rows of picture. At 79 by 9 they would leave 2, so the picture keeps 3 and the chord row
// is dropped. The arc from 1 through 2 to 3 is denser than the rest of the circle.
INSTANTIATE_TEST_SUITE_P(
    Pictures, SketchPictureTest,
    ::testing::Values(
        PictureCase{"ATriangleWithItsCircleAndCentreNorthUp", Triangle(), AxisLabels::kNorthEast,
                    30, 12, SketchGlyphs::kUnicode, 2,
                    R"(
          ⢀⠠ ⠄⠂⠐ ⠂⠄⡀          |
        ⢀⠂          ⠁⠄⡀       |
       ⡐               ⠄      |
      3                ⢈      |
      ⡇        +        ⠂     |
      ⣇                 ⡁     |
      2⡄               1      |
       ⠑⣄            ⢀⡜⠁      |
        ⠈⠓⢤⣀      ⢀⣀⠔⠋        |
           ⠈⠉⠓⠒⠒⠒⠋⠉           |
↑N →E   ⡧⠤⠤⠤⠤⢼ 2              |
                              |
)"},
        PictureCase{"TheSameNumbersAsXAndYTurnThePicture", Triangle(), AxisLabels::kXY, 30, 12,
                    SketchGlyphs::kUnicode, 2,
                    R"(
          ⢀⣠1⠂⠐ ⠂⠄⠠⢀          |
        ⣠⠖⠉          ⢂        |
       ⡔⠁             ⠐⡀      |
      ⣸⠁               ⠐⡀     |
      ⡇        +        ⠄     |
      ⣇                ⢀⠂     |
      ⠸⡄               ⠠      |
       ⠙⣄             ⡀⠁      |
        ⠈⠓⢄⣀       ⡀⠄⠁        |
           ⠈2⠓⠒⠒⠒⠋3           |
↑Y →X   ⡧⠤⠤⠤⠤⢼ 2              |
                              |
)"},
        PictureCase{"WithoutUtf8TheCurveIsDotsAndTheMarkersStay", Triangle(), AxisLabels::kXY, 30,
                    12, SketchGlyphs::kAscii, 2,
                    R"(
          ::1.. ....          |
        :::          .        |
       ::             ..      |
      ::               ..     |
      :        +        .     |
      :                ..     |
      ::               .      |
       ::             ..      |
        ::::       ...        |
           :2:::::3           |
^Y >X   |-----| 2             |
                              |
)"},
        PictureCase{"BeforeF10OnlyThePoints", Unsolved(Triangle()), AxisLabels::kXY, 30, 12,
                    SketchGlyphs::kUnicode, 2,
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
↑Y →X   ⡧⠤⠤⠤⠤⠤⡇ 2             |
                              |
)"},
        PictureCase{"ACircleMuchLargerThanItsPointsIsAnArcWithAnArrowToTheCentre", Huge(),
                    AxisLabels::kNorthEast, 30, 12, SketchGlyphs::kUnicode, 2,
                    R"(
                              |
                              |
                              |
                              |
                              |
 1⠉⠉⠉⠉⠉⠉⠉⠉⠉⠉⠉⠉⠉2⠉⠉⠉⠉⠉⠉⠉⠉⠉⠉⠉⠉⠉3|
                              |
                              |
          centre 5000         |
               ↓              |
↑N →E   ⡧⠤⠤⠤⠤⠤⠤⡇ 5            |
                              |
)"},
        PictureCase{"PointsOnOneLineGetTheLineAndNoCircle", OnOneLine(), AxisLabels::kNorthEast, 30,
                    12, SketchGlyphs::kUnicode, 2,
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
↑N →E   ⡧⠤⠤⠤⠤⠤⠤⠤⠤⡇ 1          |
                              |
)"},
        PictureCase{"OnePointHasNoScale", OnePoint(), AxisLabels::kNorthEast, 30, 8,
                    SketchGlyphs::kUnicode, 2,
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
        PictureCase{"EqualPointsShowTheFirstAndNoLine", ThreeEqual(), AxisLabels::kNorthEast, 30, 8,
                    SketchGlyphs::kUnicode, 2,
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
        PictureCase{"AllEmptyLeavesOnlyTheAxes", AllEmpty(), AxisLabels::kNorthEast, 30, 6,
                    SketchGlyphs::kUnicode, 2,
                    R"(
                              |
                              |
                              |
                              |
↑N →E                         |
                              |
)"},
        PictureCase{"CoordinatesOf1e12", Trillions(), AxisLabels::kNorthEast, 30, 12,
                    SketchGlyphs::kUnicode, 2,
                    R"(
           ⡀⠄⠂⠐1⠒⠦⢤⣀          |
        ⠠⠐          ⠑⢦⡀       |
       ⡀⠁             ⠑⡄      |
      ⡐                ⢹⡀     |
      ⠄        +        2     |
      ⢂                ⢀⡇     |
      ⠠                ⡼      |
       ⠁⡀            ⢀⡔⠁      |
         ⠁⠄⢀      ⢀⣀⠔⠋        |
            ⠈⠐ 3⠒⠋⠉           |
↑N →E   ⡧⠤⠤⠤⠤⠤⠤⠤⠤⡇ 1e12       |
                              |
)"},
        PictureCase{"AMillimetreTriangleAtUtmCoordinates", Millimetre(), AxisLabels::kNorthEast, 30,
                    12, SketchGlyphs::kUnicode, 2,
                    R"(
          ⣀⡤⠔⠒⠒⠒⠒⠤⣄⡀          |
       ⢀2⠋⠁        ⠉⠳⣄        |
      ⢠⠏             ⠈⢧       |
     ⢀⠏               ⠈⢇      |
     ⢸        +        ⢸      |
     ⢸                 ⢸      |
      ⢧               ⢠⠇      |
      ⠈⢧⡀            ⣠⠏       |
        1⠄⡀       ⡀⠄⠂3        |
           ⠁⠐ ⠂⠐ ⠁            |
↑N →E   ⡧⠤⠤⠤⠤⠤⢼ 0.0005        |
                              |
)"},
        PictureCase{"TheStatusLineAfterAPrint", WithStatus(Triangle(), "printed on office"),
                    AxisLabels::kXY, 30, 12, SketchGlyphs::kAscii, 2,
                    R"(
          ::1.. ....          |
        :::          .        |
       ::             ..      |
      ::               ..     |
      :        +        .     |
      :                ..     |
      ::               .      |
       ::             ..      |
        ::::       ...        |
           :2:::::3           |
^Y >X   |-----| 2             |
printed on office             |
)"},
        PictureCase{"TheStatusLineAfterAFault",
                    WithStatus(Triangle(), "printer office: not accepting jobs"),
                    AxisLabels::kNorthEast, 40, 12, SketchGlyphs::kUnicode, 2, R"(
               ⢀⠠ ⠄⠂⠐ ⠂⠄⡀               |
             ⢀⠂          ⠁⠄⡀            |
            ⡐               ⠄           |
           3                ⢈           |
           ⡇        +        ⠂          |
           ⣇                 ⡁          |
           2⡄               1           |
            ⠑⣄            ⢀⡜⠁           |
             ⠈⠓⢤⣀      ⢀⣀⠔⠋             |
                ⠈⠉⠓⠒⠒⠒⠋⠉                |
↑N →E   ⡧⠤⠤⠤⠤⢼ 2                        |
printer office: not accepting jobs      |
)"},
        PictureCase{"TheBarsEndMarksStandItsLabelApartToTheDot", DotsOfOne(),
                    AxisLabels::kNorthEast, 30, 12, SketchGlyphs::kUnicode, 2, R"(
           ⡀⠄⠂⠐1⠒⠦⢤⣀          |
        ⠠⠐          ⠑⢦⡀       |
       ⡀⠁             ⠑⡄      |
      ⡐                ⢹⡀     |
      ⠄        +        2     |
      ⢂                ⢀⡇     |
      ⠠                ⡼      |
       ⠁⡀            ⢀⡔⠁      |
         ⠁⠄⢀      ⢀⣀⠔⠋        |
            ⠈⠐ 3⠒⠋⠉           |
↑N →E   ⡧⠤⠤⠤⠤⡇ 10             |
                              |
)"},
        PictureCase{"InAsciiTheBarsEndMarksStandItsLabelApartToHalfACell", DotsOfOne(),
                    AxisLabels::kNorthEast, 30, 12, SketchGlyphs::kAscii, 2, R"(
           ....1::::          |
        ..          :::       |
       ..             ::      |
      .                ::     |
      .        +        2     |
      .                ::     |
      .                :      |
       ..            :::      |
         ...      ::::        |
            .. 3:::           |
^N >E   |----| 10             |
                              |
)"},
        PictureCase{"AKittyCellOf9x20PixelsKeepsTheCircleRound", Triangle(), AxisLabels::kNorthEast,
                    30, 12, SketchGlyphs::kUnicode, 20.0 / 9, R"(
           ⡀⠄⠂⠐ ⠂⠠ ⠄⡀         |
       ⢀ ⠂⠁          ⠂⠄       |
      ⡀⠂               ⠡      |
     3                  ⠡     |
     ⡇         +         ⡁    |
     ⣇                   ⠄    |
     2⡄                 1     |
      ⠙⢆⡀             ⢠⠞      |
        ⠙⠢⣄⡀       ⣀⡤⠖⠁       |
           ⠉⠉⠒⠒⠒⠒⠚⠉⠁          |
↑N →E   ⡧⠤⠤⠤⠤⠤⢼ 2             |
                              |
)"},
        PictureCase{"AfterF10AnEmptyFieldIsMarkedWhereTheSolverTookIt", EmptyFieldSolved(),
                    AxisLabels::kNorthEast, 30, 12, SketchGlyphs::kUnicode, 2, R"(
          ⢀⠠ ⠄⠂⠐ ⠂⠄⡀          |
        ⢀⠂          ⠐⠠        |
       ⠐              ⠁⠄      |
      ⠠⠁               ⢈      |
      ⡁        +        ⠂     |
      3                 ⡁     |
      ⠸⡄               ⡐      |
       ⠑2            1⠐       |
        ⠈⠓⢄⣀      ⢀⣠⠔⠋        |
           ⠈⠉⠓⠒⠒⠒⠋⠉           |
↑N →E   ⡧⠤⠤⠤⢼ 2               |
                              |
)"},
        PictureCase{"BeforeF10AnEmptyFieldLeavesItsPointUnmarked", Unsolved(EmptyFieldSolved()),
                    AxisLabels::kNorthEast, 30, 12, SketchGlyphs::kUnicode, 2, R"(
                              |
                              |
                              |
                              |
 2                           1|
                              |
                              |
                              |
                              |
                              |
↑N →E   ⡧⠤⠤⠤⢼ 1               |
                              |
)"},
        PictureCase{"AReasonLongerThanThePanelWrapsOntoThreeRowsAtMost",
                    WithStatus(Triangle(),
                               "printer ipp://printhost.example.test:631/printers/"
                               "office: no scheduler answering at localhost:631 "
                               "within 10 s"),
                    AxisLabels::kNorthEast, 30, 12, SketchGlyphs::kUnicode, 2, R"(
           ⡀⠠⠐ ⠂⠐⠠ ⡀          |
         ⠠⠐        ⠐⠠         |
        3⠁           ⢁        |
        ⡇      +      ⠂       |
        2            1⡁       |
        ⠘⣄          ⢀⡜        |
         ⠈⠳⣄      ⢀⡴⠋         |
            ⠉⠓⠒⠒⠒⠋⠁           |
↑N →E   ⡧⠤⠤⠤⢼ 2               |
printer ipp://printhost.exampl|
e.test:631/printers/office: no|
scheduler answering at localh…|
)"},
        PictureCase{"TheElementsStandUnderThePictureInTwoColumnsAt130x40", SixtyDegrees(),
                    AxisLabels::kNorthEast, 49, 40, SketchGlyphs::kUnicode, 2, R"(
                                                 |
                                                 |
                                                 |
                                                 |
                  ⢀ ⡀⠠ ⠄⠠ ⠄⠠ ⡀⢀                  |
              ⢀⠠⠐⠈             ⠈⠐⠠⢀              |
           ⠄⠐⠈                     ⠈ ⠂⡀          |
        ⠠⠐⠈                            ⠁⢂        |
      ⢀⠂⠁                                ⠈⠄⡀     |
     ⠄⠂                                    ⠐⡀    |
   ⢀⠐                                        ⢂   |
  ⢀⠂                                          ⢂  |
  ⠠                                           ⠠  |
 ⠠⠁                                            ⠡ |
 ⠐                                             ⠐ |
 ⡁                                              ⡁|
 ⠄                      +                       1|
 ⠂                                              ⡇|
 ⢈                                             ⢸ |
  ⠂                                            ⡞ |
  ⠡                                           ⣸⠁ |
   ⠡                                         ⣰⠃  |
    ⠡                                       ⡰2   |
     ⠈⠄                                   ⢀⡞⠁    |
      ⠈⠐⡀                               ⢀⡴⠋      |
         ⠡⢀                           ⣠⠴⠋        |
           ⠈ ⠄⡀                    ⢀3⠊⠁          |
               ⠁⠂⠄⠠⢀ ⡀      ⢀ ⡀⠄⠂⠐⠈              |
                      ⠈ ⠁⠈ ⠁                     |
                                                 |
                                                 |
                                                 |
                                                 |
Δ     60°00'00.0"       Δ    60°                 |
L     314.1593          LC   300                 |
T     173.2051          E    46.4102             |
M     40.1924           turn right               |
chord S 30°00'00.0" W   az   210°                |
↑N →E   ⡧⠤⠤⠤⠤⠤⠤⠤⡇ 100                            |
                                                 |
)"},
        PictureCase{"AndBelowTheScreenAt90x40", SixtyDegrees(), AxisLabels::kNorthEast, 79, 14,
                    SketchGlyphs::kUnicode, 2, R"(
                                    ⠠ ⠂⠐ ⠂⢀                                    |
                                  ⡀⠄⠁      ⠈⠠                                  |
                                 ⠠           ⠂                                 |
                                 ⠐     +     1                                 |
                                 ⠈⡀         2⡎                                 |
                                   ⠂⡀     3⡠⠋                                  |
                                     ⠁⠐ ⠂⠈                                     |
Δ     60°00'00.0"                      Δ    60°                                |
L     314.1593                         LC   300                                |
T     173.2051                         E    46.4102                            |
M     40.1924                          turn right                              |
chord S 30°00'00.0" W                  az   210°                               |
↑N →E   ⡧⠤⠤⠤⠤⠤⠤⠤⠤⠤⡇ 500                                                        |
                                                                               |
)"},
        PictureCase{"InAsciiTheArcIsColonsAndTheRestDots", SixtyDegreesInAscii(),
                    AxisLabels::kNorthEast, 79, 14, SketchGlyphs::kAscii, 2, R"(
                                    . .. ..                                    |
                                  ...      ..                                  |
                                 .           .                                 |
                                 .     +     1                                 |
                                 ..         2:                                 |
                                   ..     3::                                  |
                                     .. ..                                     |
delta 60d00'00.0"                      delta 60 deg                            |
L     314.1593                         LC    300                               |
T     173.2051                         E     46.4102                           |
M     40.1924                          turn  right                             |
chord S 30d00'00.0" W                  az    210 deg                           |
^N >E   |---------| 500                                                        |
                                                                               |
)"},
        PictureCase{"TheNarrowestPanelTakesOneColumn", SixtyDegrees(), AxisLabels::kNorthEast, 30,
                    24, SketchGlyphs::kUnicode, 2, R"(
          ⡀⠄⠠⠐ ⠂⠐⠠ ⠄⡀         |
       ⡀⠠⠁           ⠁⠄       |
      ⡐                ⠐⡀     |
    ⢀⠂                   ⢂    |
    ⠠                    ⠠    |
    ⠂          +          1   |
    ⡁                     ⡇   |
    ⠠                    ⣸    |
     ⠡                  2⠃    |
      ⠁⢀              ⢀⡼⠁     |
         ⠂⠄⡀       ⡀3⠞⠉       |
            ⠁⠐ ⠂⠐ ⠁           |
Δ     60°00'00.0"             |
Δ     60°                     |
L     314.1593                |
LC    300                     |
T     173.2051                |
E     46.4102                 |
M     40.1924                 |
turn  right                   |
chord S 30°00'00.0" W         |
az    210°                    |
↑N →E   ⡧⠤⠤⠤⠤⠤⠤⢼ 200          |
                              |
)"},
        PictureCase{"APanelTooShortForAllTheElementsKeepsThreeRowsOfPicture", SixtyDegrees(),
                    AxisLabels::kNorthEast, 79, 9, SketchGlyphs::kUnicode, 2, R"(
                                      ⠄⠂⠐⡀                                     |
                                     ⢈ + 1                                     |
                                      ⠈⠐3⠁                                     |
Δ     60°00'00.0"                      Δ    60°                                |
L     314.1593                         LC   300                                |
T     173.2051                         E    46.4102                            |
M     40.1924                          turn right                              |
↑N →E   ⡧⠤⠤⠤⠤⠤⠤⠤⠤⠤⠤⠤⠤⢼ 2000                                                    |
                                                                               |
)"},
        PictureCase{"AnArcOf270DegreesIsThreeQuartersFull", ThreeQuarters(), AxisLabels::kNorthEast,
                    30, 24, SketchGlyphs::kUnicode, 2, R"(
          ⢀⠠⠐ ⠂1⠒⠲⠤⢤⣀         |
       ⠄⠐⠈          ⠈⠙⠢⣄      |
     ⡐⠈                ⠈⠳⣄    |
   ⢀⠂                    ⠈⢦   |
  ⢀⠂                      ⠈⢧  |
  ⠠                        ⠸⡄ |
  3            +            ⡇ |
  ⡇                         ⡇ |
  ⢹                        ⢸⠁ |
  ⠈⢧                      ⢠⠏  |
   ⠈⢣⡀                   ⣠⠋   |
     ⠙⢦⡀               ⣠2⠁    |
       ⠉⠲⢤⣀        ⢀⣠⠴⠊⠁      |
          ⠈⠉⠙⠒⠒⠒⠒⠚⠉⠉          |
Δ     270°00'00.0"            |
Δ     270°                    |
L     47.1239                 |
LC    14.1421                 |
M     17.0711                 |
turn  right                   |
chord S 45°00'00.0" W         |
az    225°                    |
↑N →E   ⡧⠤⠤⠤⠤⠤⢼ 5             |
                              |
)"},
        PictureCase{"AnArcOf270DegreesInAscii", ThreeQuarters(), AxisLabels::kNorthEast, 30, 24,
                    SketchGlyphs::kAscii, 2, R"(
          ... .1:::::         |
       ...          ::::      |
     ..                :::    |
   ..                    ::   |
  ..                      ::  |
  .                        :: |
  3            +            : |
  :                         : |
  :                        :: |
  ::                      ::  |
   :::                   ::   |
     :::               :2:    |
       ::::        :::::      |
          ::::::::::          |
Δ     270°00'00.0"            |
Δ     270°                    |
L     47.1239                 |
LC    14.1421                 |
M     17.0711                 |
turn  right                   |
chord S 45°00'00.0" W         |
az    225°                    |
^N >E   |------| 5            |
                              |
)"},
        PictureCase{"AShortArcStandsOutFromItsCircle", ThirtyDegrees(), AxisLabels::kNorthEast, 49,
                    40, SketchGlyphs::kUnicode, 2, R"(
                                                 |
                                                 |
                                                 |
                                                 |
                   ⡀⢀ ⠄⠠ ⠄⠠ ⡀⢀                   |
             ⢀⠠⠐ ⠂⠁           ⠈ ⠁⠂⠄⡀             |
           ⠄⠐                       ⠁⠂⡀          |
        ⠠⠐⠈                            ⠁⢂        |
      ⢀⠂⠁                                ⠈⠄⡀     |
     ⠄⠂                                    ⠐⡀    |
    ⡐                                        ⠄   |
   ⡐                                         ⠈⠄  |
  ⡐                                           ⠈⠄ |
 ⠐                                             3 |
 ⡈                                             ⠸⡀|
 ⠄                                              ⡇|
 ⠂                      +                       2|
 ⡁                                              ⡇|
 ⠠                                             ⢸ |
 ⠐⡀                                            1 |
  ⠐⡀                                          ⠠⠁ |
   ⠐⡀                                        ⠠⠁  |
    ⠐                                       ⡀⠁   |
     ⠁⢂                                    ⡐     |
       ⠂⠄                               ⢀⠠⠁      |
        ⠈⠐⠠                           ⡀⠄⠂        |
           ⠁⠐⢀                     ⡀⠄⠂           |
              ⠈⠐ ⠂⠄⡀⢀       ⡀⢀⠠ ⠄⠂⠁              |
                      ⠁⠈ ⠁⠈                      |
                                                 |
                                                 |
                                                 |
                                                 |
Δ     30°00'00.0"       Δ    30°                 |
L     5.236             LC   5.1764              |
T     2.6795            E    .3528               |
M     .3407             turn left                |
chord N                 az   0°                  |
↑N →E   ⡧⠤⠤⠤⠤⠤⠤⠤⠤⠤⠤⠤⡇ 5                          |
                                                 |
)"},
        PictureCase{"NoElementsWithoutACircle", WithElements(OnOneLine()), AxisLabels::kNorthEast,
                    30, 12, SketchGlyphs::kUnicode, 2, R"(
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
↑N →E   ⡧⠤⠤⠤⠤⠤⠤⠤⠤⡇ 1          |
                              |
)"},
        PictureCase{"NoElementsBeforeF10", WithElements(Unsolved(Triangle())),
                    AxisLabels::kNorthEast, 30, 12, SketchGlyphs::kUnicode, 2, R"(
                              |
                              |
 3                            |
                              |
                              |
                              |
                              |
 2                           1|
                              |
                              |
↑N →E   ⡧⠤⠤⠤⢼ 1               |
                              |
)"}),
    [](const auto& info) { return std::string(info.param.name); });

// The status as the panel's bottom rows show it: one row for a short text, up to three for a long
// one, broken at blanks where the words allow; the text is shown as it comes, already printable,
// and never escaped again.
struct StatusCase {
  const char* name;
  std::string status;
  int width;
  SketchGlyphs glyphs;
  // Written without the blanks that fill a row. How many there are also tells the test where the
  // status begins.
  std::vector<std::u32string> rows;  // the panel's last rows, the status's own
};

void PrintTo(const StatusCase& c, std::ostream* out) {
  *out << c.name;
}

// The plain TEST at the end shares this name without using the class; the cases of the table are
// registered under Statuses/SketchStatusTest, so the two do not mix.
class SketchStatusTest : public ::testing::TestWithParam<StatusCase> {};

TEST_P(SketchStatusTest, TakesTheBottomRowsItNeeds) {
  const StatusCase& c = GetParam();
  const SketchGrid grid = DrawSketch(WithStatus(Triangle(), c.status), c.width, 12, c.glyphs, 2);
  // Three expected rows put the first at 9, and the legend must then be in row 8. The legend check
  // catches a status that takes more rows than expected, which the text checks of the bottom rows
  // could miss.
  const int first = 12 - static_cast<int>(c.rows.size());
  for (int row = first; row < 12; ++row) {
    std::u32string wanted = c.rows[static_cast<std::size_t>(row - first)];
    // Grid rows come at full width, so the expected text is filled up: at width 30, "jobs" gets 26
    // blanks. A longer expected row would be cut here without notice, so the table must keep its
    // rows within the width.
    wanted.resize(static_cast<std::size_t>(c.width), U' ');
    EXPECT_EQ(grid.Row(row), wanted) << "row " << row;
  }
  // The legend stands right above the status.
  EXPECT_EQ(grid.At(first - 1, 0), c.glyphs == SketchGlyphs::kUnicode ? U'\u2191' : U'^');
}

// The first text is 34 characters long. At 30 it breaks at the blank after its first 29, and that
// blank is dropped. A word longer than a row is not moved down whole: it starts on the current row
// and is cut at the edge. A hundred letters exceed 3 * 30 = 90, so the last row gives its last
// cell to the mark of the cut, ~ in ASCII. Control bytes turn into question marks, while a
// backslash sequence stays as it is.
INSTANTIATE_TEST_SUITE_P(
    Statuses, SketchStatusTest,
    ::testing::Values(StatusCase{"OneRowWhenItFits",
                                 "printer office: not accepting jobs",
                                 40,
                                 SketchGlyphs::kUnicode,
                                 {U"printer office: not accepting jobs"}},
                      StatusCase{"ARowExactlyFull",
                                 "printer office: not accepting j",
                                 31,
                                 SketchGlyphs::kUnicode,
                                 {U"printer office: not accepting j"}},
                      StatusCase{"WrappedAtTheLastBlankThatFits",
                                 "printer office: not accepting jobs",
                                 30,
                                 SketchGlyphs::kUnicode,
                                 {U"printer office: not accepting", U"jobs"}},
                      StatusCase{
                          "AWordLongerThanARowIsCutWhereTheRowEnds",
                          "printer ipp://printhost.example.test:631/ipp/print: gone",
                          30,
                          SketchGlyphs::kUnicode,
                          {U"printer ipp://printhost.exampl", U"e.test:631/ipp/print: gone"}},
                      StatusCase{"ThreeRowsAtMostTheLastCut",
                                 std::string(100, 'x'),
                                 30,
                                 SketchGlyphs::kAscii,
                                 {std::u32string(30, U'x'), std::u32string(30, U'x'),
                                  std::u32string(29, U'x') + U"~"}},
                      StatusCase{"EscapedTextIsShownAsItCameEscapedOnce",
                                 "printer office: \\x1B[2Jgone",
                                 40,
                                 SketchGlyphs::kUnicode,
                                 {U"printer office: \\x1B[2Jgone"}},
                      StatusCase{"AControlByteThatNothingShouldBringCannotReachTheTerminal",
                                 "printer office: \x1b[2Jgone\x7f",
                                 40,
                                 SketchGlyphs::kUnicode,
                                 {U"printer office: ?[2Jgone?"}}),
    [](const auto& info) { return std::string(info.param.name); });

// Panels too small to draw in, or of no size at all, are drawn without a fault.
TEST(SketchStatusTest, PanelsOfAnySizeAreDrawnWithinThemselves) {
  // Five widths by five heights with two statuses make 50 panels. Below 3 rows the picture, the
  // legend and the status cannot each have a row, and the circle's centre lies far outside
  // whatever view is left.
  for (int width : {0, 1, 2, 5, 30})
    for (int height : {0, 1, 2, 3, 9}) {
      for (const char* status : {"printed on office", "printer office: not accepting jobs"}) {
        const SketchGrid grid =
            DrawSketch(WithStatus(Huge(), status), width, height, SketchGlyphs::kUnicode, 2);
        // The grid must have the size asked for, zero included, instead of growing to hold a text.
        EXPECT_EQ(grid.width(), width);
        EXPECT_EQ(grid.height(), height);
      }
    }
}

}  // namespace
}  // namespace quorvel
