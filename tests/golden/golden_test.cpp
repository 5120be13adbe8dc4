// Every build, whichever extended type it has and whatever processor it runs on, must show the
// digits an x87 shows: the golden files hold them, written on x86-64 by make_golden.cpp.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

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

std::vector<std::string> GoldenTriangleLines() {
  std::istringstream in(GoldenFile("triangles.golden"));
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) {
    // Skips the heading that the generator puts before the triangles.
    if (!line.starts_with("#")) {
      lines.push_back(line);
    }
  }
  return lines;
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
  std::vector<Entries> triangles;
  for (const std::string& line : GoldenTriangleLines()) {
    triangles.push_back(EntriesOf(line));
  }
  const std::string input = BatchInput(triangles);
  std::string computed;
  for (const std::int16_t places : kBatchPlaces) {
    // The heading must match the one written by make_golden.cpp byte for byte, and so must the
    // order of the places.
    computed += "# places=" + std::to_string(places) + "\n" + BatchOutput(input, places);
  }
  const std::string golden = GoldenFile("batch.golden");
  ASSERT_GT(golden.size(), 100'000U);
  if (computed != golden) {
    std::istringstream expected(golden);
    std::istringstream actual(computed);
    std::string want;
    std::string got;
    int line = 1;
    // Stops at the first pair that differs and leaves it in want and got. After three equal lines
    // the number is 4, with the headings counted as lines.
    while (std::getline(expected, want) && std::getline(actual, got) && want == got) {
      ++line;
    }
    FAIL() << "batch output differs first at line " << line << ":\ngolden:   " << want
           << "\ncomputed: " << got;
  }
}

}  // namespace
}  // namespace quorvel::golden
