/*
 * Checks the label and value texts that CurveElementTexts makes from the measurements of a curve.
 * Two hand-built curves are run through a table of decimal places, axis labels and character sets,
 * and the whole list is compared, so a missing, extra or reordered text fails as well as a wrong
 * one. The measurements are set directly, several of them close to a rounding edge, so the
 * rounding under test is that of the texts.
 */
#include "screens/curve_element_texts.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace quorvel {
namespace {

// A curve of 60 degrees and radius 300, turning right, its chord at an azimuth of 210: the
// lengths carry more digits than any places show, and the chord's length is a hair above 300.
CurveElements SixtyDegrees() {
  // The lengths fit together: with radius 300 and half the angle 30 degrees, the tangent is 300
  // tan 30 = 173.205, the middle ordinate 300 (1 - cos 30) = 40.192 and the external distance 300
  // (1 / cos 30 - 1) = 46.410.
  CurveElements elements;
  elements.deltaDegrees = 60;
  elements.arcLength = 314.15926535897932;
  // Shows as 300 even at nine places, since the excess starts at the fourteenth decimal and
  // trailing zeros are dropped.
  elements.longChord = 300.00000000000006;
  elements.tangent = 173.20508075688772;
  elements.external = 46.410161513775459;
  elements.middleOrdinate = 40.192378864668413;
  elements.turn = Turn::kRight;
  // Lies 30 degrees past south, so it reads S 30 W as a bearing.
  elements.chordDirectionDegrees = 210;
  return elements;
}

// Past half a turn there is no tangent length nor external distance; the chord points a hair
// below north, which shows as north.
CurveElements ThreeQuarters() {
  // Fits a radius of 10: the arc is 10 times 1.5 pi = 47.1239 and the chord 10 times the square
  // root of 2. The tangent and external members are not set here, and the expected lists have no T
  // or E.
  CurveElements elements;
  // The extra 0.00001 degree is 0.036 second, lost when seconds are shown to one decimal; in
  // decimal degrees it is lost at two places but kept at nine.
  elements.deltaDegrees = 270.00001;
  elements.arcLength = 47.1239;
  elements.longChord = 14.142135623730951;
  elements.middleOrdinate = 17.071067811865476;
  elements.turn = Turn::kLeft;
  // Rounds up to 360 at two and at nine places, and 360 must come out as 0 or N.
  elements.chordDirectionDegrees = 359.99999999999;
  return elements;
}

struct TextsCase {
  const char* name;
  CurveElements elements;
  int places;
  AxisLabels labels;
  bool unicode;
  // Pairs in a list rather than a map, because the order counts and a label such as the one for
  // the angle appears twice.
  std::vector<std::pair<std::string, std::string>> texts;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// TextsCase; without it a failing case is printed as raw bytes.
void PrintTo(const TextsCase& c, std::ostream* out) {
  *out << c.name;
}

class CurveElementTextsTest : public ::testing::TestWithParam<TextsCase> {};

TEST_P(CurveElementTextsTest, AreTheTextsTheSketchIsHanded) {
  const TextsCase& c = GetParam();
  std::vector<std::pair<std::string, std::string>> texts;
  for (const SketchElement& e :
       CurveElementTexts(c.elements, static_cast<std::int16_t>(c.places), c.labels, c.unicode))
    texts.push_back({e.label, e.value});
  EXPECT_EQ(texts, c.texts);
}

// The angle is given twice, in degrees, minutes and seconds and in decimal degrees. With north and
// east labels the chord's direction is a compass bearing followed by az; with X and Y both texts
// are plain angles labelled chord. The places govern the lengths and the decimal degrees, not the
// seconds, which keep one decimal. The function at the end uses the case name as it is, so a name
// must be unique and made of letters, digits or underscores for GoogleTest to accept it.
INSTANTIATE_TEST_SUITE_P(Curves, CurveElementTextsTest,
                         ::testing::Values(TextsCase{"NorthAndEastAtFourPlaces",
                                                     SixtyDegrees(),
                                                     4,
                                                     AxisLabels::kNorthEast,
                                                     true,
                                                     {{"Δ", "60°00'00.0\""},
                                                      {"Δ", "60°"},
                                                      {"L", "314.1593"},
                                                      {"LC", "300"},
                                                      {"T", "173.2051"},
                                                      {"E", "46.4102"},
                                                      {"M", "40.1924"},
                                                      {"turn", "right"},
                                                      {"chord", "S 30°00'00.0\" W"},
                                                      {"az", "210°"}}},
                                           TextsCase{"XAndYAtNinePlacesGiveTheDirectionFromX",
                                                     SixtyDegrees(),
                                                     9,
                                                     AxisLabels::kXY,
                                                     true,
                                                     {{"Δ", "60°00'00.0\""},
                                                      {"Δ", "60°"},
                                                      {"L", "314.159265359"},
                                                      {"LC", "300"},
                                                      {"T", "173.205080757"},
                                                      {"E", "46.410161514"},
                                                      {"M", "40.192378865"},
                                                      {"turn", "right"},
                                                      {"chord", "210°00'00.0\""},
                                                      {"chord", "210°"}}},
                                           TextsCase{"WithoutUnicodeAtNoPlaces",
                                                     SixtyDegrees(),
                                                     0,
                                                     AxisLabels::kNorthEast,
                                                     false,
                                                     {{"delta", "60d00'00.0\""},
                                                      {"delta", "60 deg"},
                                                      {"L", "314"},
                                                      {"LC", "300"},
                                                      {"T", "173"},
                                                      {"E", "46"},
                                                      {"M", "40"},
                                                      {"turn", "right"},
                                                      {"chord", "S 30d00'00.0\" W"},
                                                      {"az", "210 deg"}}},
                                           TextsCase{"PastHalfATurnNoTangentNorExternal",
                                                     ThreeQuarters(),
                                                     2,
                                                     AxisLabels::kNorthEast,
                                                     true,
                                                     {{"Δ", "270°00'00.0\""},
                                                      {"Δ", "270°"},
                                                      {"L", "47.12"},
                                                      {"LC", "14.14"},
                                                      {"M", "17.07"},
                                                      {"turn", "left"},
                                                      {"chord", "N"},
                                                      {"az", "0°"}}},
                                           TextsCase{"AtNinePlacesTheDecimalDegreesKeepTheirDigits",
                                                     ThreeQuarters(),
                                                     9,
                                                     AxisLabels::kXY,
                                                     false,
                                                     {{"delta", "270d00'00.0\""},
                                                      {"delta", "270.00001 deg"},
                                                      {"L", "47.1239"},
                                                      {"LC", "14.142135624"},
                                                      {"M", "17.071067812"},
                                                      {"turn", "left"},
                                                      {"chord", "0d00'00.0\""},
                                                      {"chord", "0 deg"}}}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace quorvel
