// Every build, whichever extended type it has and whatever processor it runs on, must show the
// digits an x87 shows: the golden files hold them, written on x86-64 by make_golden.cpp.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "golden/curve_case.h"
#include "golden/golden_case.h"

namespace quorvel::golden {
namespace {

// A file that cannot be opened gives an empty string, not an error; the size checks in the tests
// are what catch it.
std::string GoldenFile(const std::string& name) {
  std::ifstream in(std::string(QUORVEL_GOLDEN_DIR) + "/" + name);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// The lines of a golden file of one line per triangle, without its comments.
std::vector<std::string> GoldenLines(const std::string& name) {
  std::istringstream in(GoldenFile(name));
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) {
    if (!line.starts_with("#")) {
      lines.push_back(line);
    }
  }
  return lines;
}

std::vector<std::string> GoldenTriangleLines() {
  return GoldenLines("triangles.golden");
}

// The batch output for the golden triangles at each of kBatchPlaces, as the golden files hold it.
std::string BatchOutputAtEveryPlaces(bool curve) {
  std::vector<Entries> triangles;
  for (const std::string& line : GoldenTriangleLines()) {
    triangles.push_back(EntriesOf(line));
  }
  const std::string input = BatchInput(triangles);
  std::string computed;
  for (const std::int16_t places : kBatchPlaces) {
    computed += "# places=" + std::to_string(places) + "\n" + BatchOutput(input, places, curve);
  }
  return computed;
}

// Fails at the first line where the computed text and the golden file part.
void ExpectSameLines(const std::string& golden, const std::string& computed) {
  if (computed != golden) {
    std::istringstream expected(golden);
    std::istringstream actual(computed);
    std::string want;
    std::string got;
    int line = 1;
    while (std::getline(expected, want) && std::getline(actual, got) && want == got) {
      ++line;
    }
    FAIL() << "batch output differs first at line " << line << ":\ngolden:   " << want
           << "\ncomputed: " << got;
  }
}

TEST(GoldenTest, EveryTriangleShowsTheDigitsOfTheX87) {
  const std::vector<std::string> lines = GoldenTriangleLines();
  // Without this a missing or truncated file would pass with nothing compared. The generator
  // writes 2463 triangles.
  ASSERT_GT(lines.size(), 2000U);
  int wrong = 0;
  for (const std::string& line : lines) {
    const std::string computed = TriangleLine(EntriesOf(line));
    // The count rises only for a line that differs, and goes on after the tenth: 12 differences
    // print 10 and report 12.
    if (computed != line && ++wrong <= 10) {
      ADD_FAILURE() << "golden:   " << line << "\ncomputed: " << computed;
    }
  }
  EXPECT_EQ(wrong, 0) << "of " << lines.size() << " triangles";
}

TEST(GoldenTest, TheBatchOutputIsTheX87s) {
  const std::string computed = BatchOutputAtEveryPlaces(false);
  const std::string golden = GoldenFile("batch.golden");
  ASSERT_GT(golden.size(), 100'000U);
  ExpectSameLines(golden, computed);
}

TEST(GoldenTest, EveryCurveHasTheElementsOfTheX87) {
  const std::vector<std::string> lines = GoldenLines("curve.golden");
  ASSERT_EQ(lines.size(), GoldenTriangleLines().size());
  int wrong = 0;
  int curves = 0;
  int pastHalfATurn = 0;
  for (const std::string& line : lines) {
    const std::string computed = CurveLine(EntriesOf(line));
    if (computed != line && ++wrong <= 10) {
      ADD_FAILURE() << "golden:   " << line << "\ncomputed: " << computed;
    }
    EXPECT_EQ(line.find("disagree"), std::string::npos) << line;
    curves += line.ends_with("\tnone") ? 0 : 1;
    pastHalfATurn += line.find("\t-\t-\t") != std::string::npos ? 1 : 0;
  }
  EXPECT_EQ(wrong, 0) << "of " << lines.size() << " curves";
  // Curves of either kind, and triangles that give none.
  EXPECT_GT(curves, 1500);
  EXPECT_GT(pastHalfATurn, 300);
  EXPECT_LT(curves, static_cast<int>(lines.size()));
}

TEST(GoldenTest, TheBatchOutputWithTheCurveIsTheX87s) {
  const std::string computed = BatchOutputAtEveryPlaces(true);
  const std::string golden = GoldenFile("batch_curve.golden");
  ASSERT_GT(golden.size(), 100'000U);
  ExpectSameLines(golden, computed);
}

}  // namespace
}  // namespace quorvel::golden
