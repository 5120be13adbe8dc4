/*
 * Checks the lines SizeNotice gives for a terminal's rows and columns: the whole wording, its
 * wrapping, and its cutting in both directions.
 */
#include "terminal/size_notice.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace quorvel {
namespace {

using ::testing::ElementsAre;

TEST(SizeNoticeTest, NamesTheSizeNeededAndTheSizeFoundOnOneLineEachWhenTheyFit) {
  EXPECT_THAT(SizeNotice(20, 60),
              ElementsAre("Quorvel needs a terminal of at least 80x24;", "this one is 60x20."));
}

TEST(SizeNoticeTest, WrapsByWordsAndCutsToTheTerminal) {
  struct Case {
    const char* name;
    int rows;
    int cols;
    std::vector<std::string> lines;
  };
  // Words are joined while they fit and cut when longer than a line: at 5 columns "of at" just
  // fills one, while "terminal" becomes "termi" and its rest is dropped, not carried over.
  const Case cases[] = {
      {"narrow",
       24,
       20,
       {"Quorvel needs a", "terminal of at least", "80x24;", "this one is 20x24."}},
      {"words cut to a very narrow terminal",
       24,
       5,
       {"Quorv", "needs", "a", "termi", "of at", "least", "80x24", "this", "one", "is", "5x24."}},
      {"only as many lines as there are rows", 2, 20, {"Quorvel needs a", "terminal of at least"}},
      {"no room at all", 0, 0, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(SizeNotice(c.rows, c.cols), c.lines);
  }
}

}  // namespace
}  // namespace quorvel
