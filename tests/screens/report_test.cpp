/*
 * Compares the printed report with the expected bytes. The fixture enters a triangle, sets its
 * solution and gives the clock its readings; PrintReport then writes through the session to a
 * recording port, whose bytes are compared whole or line by line. The port keeps adding bytes from
 * one report to the next, so a test that prints several has to cut off or clear the earlier ones.
 */
#include "screens/report.h"

#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>
#include <string>
#include <vector>

#include "base/clock.h"
#include "results_fixture.h"

namespace quorvel {
namespace {

// The bytes of whole lines, each ended by CR LF as the printer receives them.
std::string Lines(std::initializer_list<std::string> lines) {
  std::string bytes;
  for (const std::string& line : lines)
    bytes += line + "\r\n";
  return bytes;
}

// The report split at its line ends; anything after the last line end comes last.
std::vector<std::string> SplitLines(const std::string& bytes) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  for (std::size_t end; (end = bytes.find("\r\n", start)) != std::string::npos; start = end + 2)
    lines.push_back(bytes.substr(start, end - start));
  // For a report that ends with CR LF this is an empty string, so 22 lines give 23 entries.
  lines.push_back(bytes.substr(start));
  return lines;
}

// The last half second of 7 March 1994, then the first of the 8th: a clock read once per line
// would pair the 7th's date with the 8th's time.
const ClockReading kBeforeMidnight{1994, 3, 7, 23, 59, 59, 30};
const ClockReading kAfterMidnight{1994, 3, 8, 0, 0, 0, 20};

// Entries stand as typed, one blank after the colon, while computed numbers carry a sign column
// and a trailing blank, hence the two blanks before 5 and the one after it.
const std::string kExampleReport = Lines({
    "",
    "",
    "         03-07-1994",
    "         23:59:59",
    "",
    "         Quorvel Results",
    "",
    "         Input Data:",
    "",
    "         N1: 0                         E1: 0",
    "         N2: 10                        E2: 0",
    "         N3: 0                         E3: 10",
    "",
    "         Output Data:",
    "",
    "         Center of Circle Coordinates:",
    "         N4:  5                        E4:  5 ",
    "",
    "         Radius of Circle:",
    "         R=  7.0711 ",
    "",
    "         Output is rounded to 4 places.",
});

class ReportTest : public ResultsTest {
 protected:
  ReportTest() {
    Enter("0", "0", "10", "0", "0", "10");
    Solved(5, 5, std::sqrt(50.0));
    clock.Set({kBeforeMidnight, kAfterMidnight});
  }
};

TEST_F(ReportTest, PrintsTheTwentyTwoLinesByteForByte) {
  PrintReport(session);
  EXPECT_EQ(port.bytes(), kExampleReport);
  // The date and the time come from one reading.
  EXPECT_EQ(clock.reads(), 1);
  EXPECT_EQ(port.reportEnds(), 1);
}

TEST_F(ReportTest, TwoReportsInARowAreSeparatedOnlyByTheTwoEmptyLinesOfTheSecond) {
  PrintReport(session);
  clock.Set(ClockReading{1994, 3, 8, 0, 0, 1, 0});
  PrintReport(session);
  const std::string second = Lines({"", "", "         03-08-1994", "         00:00:01"});
  EXPECT_EQ(port.bytes().substr(kExampleReport.size(), second.size()), second);
  // Dates and times have a fixed width, so the second report is as long as the first.
  EXPECT_EQ(port.bytes().size(), 2 * kExampleReport.size());
  EXPECT_EQ(port.bytes().find('\f'), std::string::npos);
  EXPECT_EQ(port.opens(), 1);
}

TEST_F(ReportTest, UsesTheCurrentLabelsTheEntriesAsTypedAndTheRoundedResults) {
  ToggleLabels(state);
  // The third entry is empty and leaves the label X2 with blanks only.
  Enter("-123456789012.3456", "7.5", "", "-.05", "12.", "0");
  struct Case {
    double centerA, centerB, radius;
    std::int16_t places;
    std::string line17, line20, line22;
  };
  // At four places -0.00001 rounds to 0 and loses its minus sign, .0093 has no zero before the
  // point, and 1e20 prints with the exponent letter D. At no places 2.5 and -2.5 go to 3 and -3,
  // halves away from zero.
  const Case cases[] = {
      {-3.25, -0.00001, 12.5, 4, "         X4: -3.25                     Y4:  0 ",
       "         R=  12.5 ", "         Output is rounded to 4 places."},
      {66.9347, 0.0093, 1e20, 4, "         X4:  66.9347                  Y4:  .0093 ",
       "         R=  1D+20 ", "         Output is rounded to 4 places."},
      {2.5, -2.5, 0.4999, 0, "         X4:  3                        Y4: -3 ", "         R=  0 ",
       "         Output is rounded to 0 places."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line17);
    port.ClearBytes();
    Solved(c.centerA, c.centerB, c.radius);
    state.places = c.places;
    PrintReport(session);
    const std::vector<std::string> lines = SplitLines(port.bytes());
    ASSERT_EQ(lines.size(), 23u);
    EXPECT_EQ(lines[9], "         X1: -123456789012.3456        Y1: 7.5")
        << "an entry of 18 characters still leaves the right label at position 40";
    EXPECT_EQ(lines[10], "         X2:                           Y2: -.05");
    EXPECT_EQ(lines[11], "         X3: 12.                       Y3: 0");
    EXPECT_EQ(lines[16], c.line17);
    EXPECT_EQ(lines[19], c.line20);
    EXPECT_EQ(lines[21], c.line22);
    // Shows that the last line too ended with CR LF.
    EXPECT_EQ(lines[22], "");
  }
}

}  // namespace
}  // namespace quorvel
