/*
 * Runs the program in a pseudo-terminal and resizes it around the 80x24 minimum. Below that, a
 * two-line notice replaces the screen and keys are ignored. Once there is room the screen returns,
 * at the top left of a larger terminal.
 */
#include <gtest/gtest.h>

#include <string>

#include "quorvel_run.h"

namespace quorvel::e2e {
namespace {

// A row of `cols` cells with text centred as the size notice centres it.
std::string Centred(const std::string& text, int cols) {
  // An odd remainder goes to the right: 43 characters in 60 columns get 8 blanks before and 9
  // after.
  const std::size_t left = (static_cast<std::size_t>(cols) - text.size()) / 2;
  return std::string(left, ' ') + text + std::string(cols - left - text.size(), ' ');
}

TEST(ResizeTest, ASmallTerminalShowsTheSizesIgnoresKeysAndThenShowsTheProgramAsItWas) {
  auto session = StartQuorvel();
  ASSERT_TRUE(Shows(*session, kEntryScreen));
  ASSERT_TRUE(Press(*session, "4", 6, EntryRow({"N1", "4", true}, {"E1", ""})));
  const std::string before = session->Picture();

  session->Resize(20, 60);
  ASSERT_TRUE(RowShows(*session, 10, Centred("Quorvel needs a terminal of at least 80x24;", 60)));
  ASSERT_TRUE(RowShows(*session, 11, Centred("this one is 60x20.", 60)));
  EXPECT_TRUE(ExpectUnchanged(*session, "9"));
  EXPECT_TRUE(ExpectUnchanged(*session, keys::kEsc));

  session->Resize(25, 80);
  ASSERT_TRUE(Shows(*session, before));
  // Reading 42 shows that the 9 was dropped rather than queued, and that Esc did not quit.
  EXPECT_TRUE(Press(*session, "2", 6, EntryRow({"N1", "42", true}, {"E1", ""})));
}

TEST(ResizeTest, StartingTooSmallShowsTheNoticeUntilTheTerminalGrowsThenTheScreenTopLeft) {
  PtySession::Options options;
  options.rows = 23;
  auto session = StartQuorvel(options);
  ASSERT_TRUE(RowShows(*session, 12, Centred("this one is 80x23.", 80)));

  session->Resize(30, 100);
  std::string wide;
  // Starting at 1 skips the line break that opens the picture; end + 2 steps over the '|' and the
  // line break after it.
  for (std::size_t start = 1; start < kEntryScreen.size();) {
    const std::size_t end = kEntryScreen.find('|', start);
    wide += std::string(kEntryScreen.substr(start, end - start)) + std::string(20, ' ') + "|\n";
    start = end + 2;
  }
  for (int row = 26; row <= 30; ++row)
    wide += std::string(100, ' ') + "|\n";
  EXPECT_TRUE(Shows(*session, wide));
}

}  // namespace
}  // namespace quorvel::e2e
