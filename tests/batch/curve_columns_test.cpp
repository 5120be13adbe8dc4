// The built program's batch mode with --curve, from the outside: the curve's columns between the
// radius and the error column, their names with either label set, and empty fields where an
// element does not exist.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "batch_process.h"

namespace quorvel {
namespace {

constexpr char kCurveNames[] =
    "delta_deg,arc_length,long_chord,tangent,external,middle_ordinate,turn";

// A quarter circle of radius 100 about the origin from the north through (80, 60) to the east,
// the same one backwards, a half circle (no tangent or external distance), three quarters of a
// circle, points on one line and a row that is no triangle.
constexpr char kCurves[] =
    "100,0,80,60,0,100\n"
    "0,100,60,80,100,0\n"
    "3,7,3,1,5,1\n"
    "0,0,2,0,0,2\n"
    "0,0,1,1,2,2\n"
    "1,2,3\n";

TEST(CurveColumns, StandAfterTheRadiusWithTheAzimuthForNorthAndEastAndTheDirectionForXAndY) {
  struct Case {
    std::vector<std::string> options;
    std::string input;
    std::string output;
  };
  const std::string ne = std::string("n1,e1,n2,e2,n3,e3,center_n,center_e,radius,") + kCurveNames;
  const std::string xy = std::string("x1,y1,x2,y2,x3,y3,center_x,center_y,radius,") + kCurveNames;
  const Case cases[] = {
      {{},
       kCurves,
       ne + ",chord_azimuth_deg,error\n"
            "100,0,80,60,0,100,0,0,100,90,157.0796,141.4214,100,41.4214,29.2893,right,135,\n"
            "0,100,60,80,100,0,0,0,100,90,157.0796,141.4214,100,41.4214,29.2893,left,315,\n"
            "3,7,3,1,5,1,4,4,3.1623,180,9.9346,6.3246,,,3.1623,right,288.4349,\n"
            "0,0,2,0,0,2,1,1,1.4142,270,6.6643,2,,,2.4142,right,90,\n"
            "0,0,1,1,2,2,,,,,,,,,,,,points may all be on same line\n"
            "1,2,3,,,,,,,,,,,,,,,field 4 is missing\n"},
      // The same numbers as X and Y turn the other way; the chord's direction from the X axis,
      // counter-clockwise, is the number the azimuth was.
      {{"--xy", "--places=9"},
       kCurves,
       xy + ",chord_direction_deg,error\n"
            "100,0,80,60,0,100,0,0,100,90,157.079632679,141.421356237,100,41.421356237,"
            "29.289321881,left,135,\n"
            "0,100,60,80,100,0,0,0,100,90,157.079632679,141.421356237,100,41.421356237,"
            "29.289321881,right,315,\n"
            "3,7,3,1,5,1,4,4,3.16227766,180,9.934588266,6.32455532,,,3.16227766,left,"
            "288.434948823,\n"
            "0,0,2,0,0,2,1,1,1.414213562,270,6.664324407,2,,,2.414213562,left,90,\n"
            "0,0,1,1,2,2,,,,,,,,,,,,points may all be on same line\n"
            "1,2,3,,,,,,,,,,,,,,,field 4 is missing\n"},
      {{"--places=0", "--skip-errors"},
       kCurves,
       ne + ",chord_azimuth_deg\n"
            "100,0,80,60,0,100,0,0,100,90,157,141,100,41,29,right,135\n"
            "0,100,60,80,100,0,0,0,100,90,157,141,100,41,29,left,315\n"
            "3,7,3,1,5,1,4,4,3,180,10,6,,,3,right,288\n"
            "0,0,2,0,0,2,1,1,1,270,7,2,,,2,right,90\n"},
      // A header of the input is passed through; the numbers take the decimal comma.
      {{"--decimal-comma", "--places=2"},
       "id;N1;E1;N2;E2;N3;E3\nA;100;0;80;60;0;100\nB;3;7;3;1;5;1\n",
       std::string("id;N1;E1;N2;E2;N3;E3;center_n;center_e;radius;delta_deg;arc_length;long_chord;"
                   "tangent;external;middle_ordinate;turn;chord_azimuth_deg;error\n") +
           "A;100;0;80;60;0;100;0;0;100;90;157,08;141,42;100;41,42;29,29;right;135;\n"
           "B;3;7;3;1;5;1;4;4;3,16;180;9,93;6,32;;;3,16;right;288,43;\n"},
  };
  for (const Case& c : cases) {
    std::vector<std::string> args = {"--batch", "--curve"};
    args.insert(args.end(), c.options.begin(), c.options.end());
    SCOPED_TRACE(testing::PrintToString(args));
    const BatchProcess run = RunQuorvel(args, c.input);
    EXPECT_EQ(run.output, c.output);
  }
}

// A gentle road curve of radius 10 km at UTM magnitudes, its points to the millimetre (the
// elements agree with a separate computation from the stored centre and radius); a curve of just
// under a full turn, from point 1 round to just beside it; and a chord whose azimuth,
// 359.99999999994, rounds to 360 at 9 places and reads 0.
TEST(CurveColumns, AGentleCurveAlmostAFullTurnAndAChordJustWestOfNorth) {
  const BatchProcess run = RunQuorvel({"--batch", "--curve", "--places=9"},
                                      "5009939.610,498902.657,5009999.985,500017.453,"
                                      "5009939.610,501097.343\n"
                                      "0,1,1,0,-.001,1\n"
                                      "0,0,.5,3,1,-.000000000001\n");
  EXPECT_EQ(run.output.substr(run.output.find('\n') + 1),
            "5009939.610,498902.657,5009999.985,500017.453,5009939.610,501097.343,"
            "4999999.966837971,500000,10000.03339235,12.599956477,2199.114604606,2194.686,"
            "1104.010120281,60.757142881,60.390230321,right,90,\n"
            "0,1,1,0,-.001,1,-.0005,-.0005,1.000500125,359.942732859,6.285327685,.001,,,"
            "2.001000125,left,180,\n"
            "0,0,.5,3,1,-.000000000001,.5,1.458325919,1.541659653,322.150532425,8.66811626,1,,,"
            "2.999985572,left,0,\n");
  EXPECT_EQ(run.status, 0);
}

// Rows of survey coordinates over several blocks, some on one line, some not rows at all: the
// curve's columns, written on many threads, are the ones written on one.
TEST(CurveColumns, AnyNumberOfThreadsWritesWhatOneWrites) {
  std::string input;
  std::uint64_t state = 2026;
  const auto next = [&state] {
    state = state * 6364136223846793005u + 1442695040888963407u;
    return static_cast<long>(state >> 33) % 2'000'000'000;
  };
  for (int i = 0; i < 60'000; ++i) {
    if (i % 97 == 0) {
      input += "1,1,2,2,3,3\n";
    } else if (i % 101 == 0) {
      input += "1,2,3\n";
    } else {
      for (int field = 0; field < 6; ++field)
        input += std::to_string(next() / 1000) + "." + std::to_string(100 + next() % 900) +
                 (field < 5 ? "," : "\n");
    }
  }
  ScratchDirectory directory;
  const std::string file = directory.Write("survey.csv", input);
  const BatchProcess one = RunQuorvel({"--batch", "--curve", "--places=9", "--jobs=1", file});
  ASSERT_EQ(one.status, 1);
  for (const char* jobs : {"3", "8"}) {
    const BatchProcess many = RunQuorvel({"--batch", "--curve", "--places=9", "-j", jobs, file});
    EXPECT_TRUE(many.output == one.output) << jobs;  // not printed: megabytes
    EXPECT_EQ(many.status, one.status);
  }
}

}  // namespace
}  // namespace quorvel
