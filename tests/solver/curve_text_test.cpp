// The texts of the curve's elements: angles to the tenth of a second with the carries done once,
// quadrant bearings, and numbers in the screen's form and the CSV field's.
#include "solver/curve_text.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace quorvel {
namespace {

// Degrees, minutes and seconds as one angle in degrees (the double nearest it).
double Angle(double degrees, double minutes, double seconds) {
  // Each part adds with its own sign, so the parts must all be non-negative: 61, 33, 12.4 gives 61
  // + 0.55 + 0.003444, about 61.553444.
  return degrees + minutes / 60 + seconds / 3600;
}

// The texts with the degree sign as "d", to keep the expectations readable.
std::string Dms(double degrees) {
  return DegreesMinutesSecondsText(degrees, "d");
}

TEST(DegreesMinutesSecondsText, RoundsOnceToATenthOfASecondAndCarries) {
  struct Case {
    double degrees;
    const char* text;
  };
  for (const Case& c : {
           // The seconds on either side of a half tenth pin the rounding: 59.94 stays 59.9, while
           // 59.96 becomes 60.0 and must carry. Values such as 0.04999 and 0.05001 keep clear of
           // the tie itself, since the double nearest to an exact half could fall on either side
           // of it.
           Case{90, "90d00'00.0\""},
           Case{Angle(61, 33, 12.4), "61d33'12.4\""},
           Case{Angle(5, 3, 7), "5d03'07.0\""},
           Case{Angle(10, 59, 59.94), "10d59'59.9\""},
           Case{Angle(10, 59, 59.96), "11d00'00.0\""},  // into the minute and the degree
           Case{Angle(0, 59, 59.95001), "1d00'00.0\""},
           Case{Angle(0, 0, 0.04999), "0d00'00.0\""},
           Case{Angle(0, 0, 0.05001), "0d00'00.1\""},
           Case{1e-9, "0d00'00.0\""},
           Case{359.99999999, "360d00'00.0\""},  // a central angle keeps its full turn
           Case{20.609692937532063, "20d36'34.9\""},
       }) {
    EXPECT_EQ(Dms(c.degrees), c.text) << c.degrees;
  }
}

TEST(DegreesMinutesSecondsText, TakesTheDegreeSignOfTheCaller) {
  // The literal is split after \xB0 because a hex escape takes in every hex digit that follows:
  // joined up, the zeros of the minutes would become part of the escape.
  EXPECT_EQ(DegreesMinutesSecondsText(90, kDegreeSignUtf8),
            "90\xC2\xB0"
            "00'00.0\"");
  EXPECT_EQ(DegreesMinutesSecondsText(90, "d"), "90d00'00.0\"");
}

TEST(DirectionDmsText, ShowsAFullTurnAsNoTurn) {
  // This angle is 0.000036 seconds short of 360, so it rounds to the full turn and wraps to zero.
  // The next is 0.36 seconds short, which leaves 59.64 seconds, shown as 59.6 with no wrap.
  EXPECT_EQ(DirectionDmsText(359.99999999, "d"), "0d00'00.0\"");
  EXPECT_EQ(DirectionDmsText(359.9999, "d"), "359d59'59.6\"");
  EXPECT_EQ(DirectionDmsText(135, "d"), "135d00'00.0\"");
}

TEST(BearingText, NamesTheQuadrantOfTheRoundedAzimuth) {
  struct Case {
    double azimuth;
    const char* text;
  };
  for (const Case& c : {
           // The angle is counted from the nearer of north and south: 180 - 135, 225 - 180 and 360
           // - 315 all give 45. An azimuth that rounds onto an axis loses its angle and becomes a
           // single letter.
           Case{Angle(61, 33, 12.4), "N 61d33'12.4\" E"},
           Case{135, "S 45d00'00.0\" E"},
           Case{225, "S 45d00'00.0\" W"},
           Case{315, "N 45d00'00.0\" W"},
           Case{100.30484646876603, "S 79d41'42.6\" E"},
           Case{Angle(90, 0, 0.36), "S 89d59'59.6\" E"},
           Case{Angle(269, 59, 59.9), "S 89d59'59.9\" W"},
           Case{0, "N"},
           Case{90, "E"},
           Case{180, "S"},
           Case{270, "W"},
           Case{Angle(89, 59, 59.97), "E"},  // due east once rounded
           Case{359.99999999, "N"},
           Case{360, "N"},
           Case{Angle(0, 0, 0.1), "N 0d00'00.1\" E"},
           Case{Angle(359, 59, 59.9), "N 0d00'00.1\" W"},
       }) {
    EXPECT_EQ(BearingText(c.azimuth, "d"), c.text) << c.azimuth;
  }
}

TEST(AngleTexts, ShowAnythingButAnAngleAsAPlainNumber) {
  // The casts give the braced list one element type: NAN and INFINITY are floats, and a mix with
  // -1.0 would not deduce.
  for (const double x : {-1.0, static_cast<double>(NAN), static_cast<double>(INFINITY)}) {
    EXPECT_EQ(Dms(x).find('d'), std::string::npos) << Dms(x);
    EXPECT_EQ(BearingText(x, "d").find('d'), std::string::npos);
  }
}

TEST(ElementNumberText, IsTheResultTextOnScreenAndWithoutBlankOrDInAField) {
  struct Case {
    double value;
    std::int16_t places;
    const char* screen;
    const char* field;
  };
  for (const Case& c : {
           // The field text differs from the screen's in two ways: no leading sign blank, and E
           // for the exponent letter. A negative value that rounds to zero also loses its minus.
           Case{157.07963267948966, 4, " 157.0796", "157.0796"},
           Case{157.07963267948966, 0, " 157", "157"},
           Case{29.28932188134525, 9, " 29.289321881", "29.289321881"},
           Case{0.1234, 2, " .12", ".12"},
           Case{1.5e20, 2, " 1.5D+20", "1.5E+20"},
           Case{-0.00004, 4, " 0", "0"},
       }) {
    EXPECT_EQ(ElementNumberText(c.value, c.places, NumberForm::kScreen), c.screen);
    EXPECT_EQ(ElementNumberText(c.value, c.places, NumberForm::kField), c.field);
  }
}

TEST(DirectionNumberText, ShowsADirectionThatRoundsToAFullTurnAsZero) {
  // Rounding comes before the wrap: at 4 places 359.99999 becomes 360 and so 0, while 5 places
  // hold it as it is.
  EXPECT_EQ(DirectionNumberText(359.99999, 4, NumberForm::kScreen), " 0");
  EXPECT_EQ(DirectionNumberText(359.99999, 5, NumberForm::kScreen), " 359.99999");
  EXPECT_EQ(DirectionNumberText(359.99999, 4, NumberForm::kField), "0");
  EXPECT_EQ(DirectionNumberText(100.30484646876603, 6, NumberForm::kField), "100.304846");
}

TEST(TurnText, IsRightOrLeft) {
  EXPECT_EQ(TurnText(Turn::kRight), "right");
  EXPECT_EQ(TurnText(Turn::kLeft), "left");
}

}  // namespace
}  // namespace quorvel
