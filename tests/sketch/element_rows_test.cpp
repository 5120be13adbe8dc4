/*
 * Checks how ElementRows lays label and value pairs out in a given width. Each case gives the
 * elements, the width and the exact rows, without blanks at their ends; the table covers two
 * columns, the fallback to one, an odd element, cutting, and empty results.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "sketch/element_rows.h"

namespace quorvel {
namespace {

// Elements at even places fill the left column and the others the right. The left one is 21 cells
// wide: 5 for chord, a blank and 15 for its value.
const std::vector<SketchElement> kCurve = {
    {"Δ", "60°00'00.0\""}, {"Δ", "60°"},      {"L", "314.1593"},
    {"LC", "300"},         {"T", "173.2051"}, {"E", "46.4102"},
    {"M", "40.1924"},      {"turn", "right"}, {"chord", "S 30°00'00.0\" W"},
    {"az", "210°"}};

struct RowsCase {
  const char* name;
  std::vector<SketchElement> elements;
  int width;
  std::vector<std::u32string> rows;
};

// GoogleTest calls this to name a failing case by its name instead of dumping the struct.
void PrintTo(const RowsCase& c, std::ostream* out) {
  *out << c.name;
}

class ElementRowsTest : public ::testing::TestWithParam<RowsCase> {};

TEST_P(ElementRowsTest, LaysTheElementsOut) {
  const RowsCase& c = GetParam();
  EXPECT_EQ(ElementRows(c.elements, c.width), c.rows);
}

// The one-column case just misses two: the left column needs 13 cells, the gap 2 and the right
// column 6, which is 21 in a width of 20.
INSTANTIATE_TEST_SUITE_P(
    Layouts, ElementRowsTest,
    ::testing::Values(
        // The left column takes 21 cells; the right one, of 12, starts at the middle.
        RowsCase{"TwoColumnsFromTheMiddle",
                 kCurve,
                 49,
                 {U"Δ     60°00'00.0\"       Δ    60°", U"L     314.1593          LC   300",
                  U"T     173.2051          E    46.4102", U"M     40.1924           turn right",
                  U"chord S 30°00'00.0\" W   az   210°"}},
        // The left column and its gap take 23 cells, past the middle at 19.
        RowsCase{"TwoColumnsTwoCellsApartWhereTheMiddleIsTaken",
                 kCurve,
                 38,
                 {U"Δ     60°00'00.0\"      Δ    60°", U"L     314.1593         LC   300",
                  U"T     173.2051         E    46.4102", U"M     40.1924          turn right",
                  U"chord S 30°00'00.0\" W  az   210°"}},
        // The right column, of 21 cells, would not fit from the middle at 15.
        RowsCase{"TheWiderRightColumnMovesLeftOfTheMiddle",
                 {{"L", "1"}, {"chord", "S 30°00'00.0\" W"}},
                 30,
                 {U"L 1  chord S 30°00'00.0\" W"}},
        RowsCase{"OneColumnWhereTwoDoNotFit",
                 {kCurve.begin(), kCurve.begin() + 4},
                 20,
                 {U"Δ  60°00'00.0\"", U"Δ  60°", U"L  314.1593", U"LC 300"}},
        RowsCase{"AnOddOneOutStandsAloneOnItsRow",
                 {{"L", "1"}, {"LC", "2"}, {"M", "3"}},
                 30,
                 {U"L 1            LC 2", U"M 3"}},
        RowsCase{"AValueLongerThanThePanelIsCutAtItsEdge",
                 {{"L", "1234567.123456789"}, {"turn", "left"}},
                 12,
                 {U"L    1234567", U"turn left"}},
        RowsCase{"NoneWithoutElements", {}, 49, {}}, RowsCase{"NoneWithoutWidth", kCurve, 0, {}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace quorvel
