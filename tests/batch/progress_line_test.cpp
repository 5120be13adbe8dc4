/*
 * Feeds a progress line made-up times, fractions done and row counts, and checks the text each
 * call returns; the object remembers what it last showed, so the calls depend on their order.
 */
#include "batch/progress_line.h"

#include <gtest/gtest.h>

#include <chrono>

namespace quorvel {
namespace {

using std::chrono::milliseconds;

TEST(ProgressLine, ShowsNothingInTheFirstSecondThenAtMostTenTimesASecond) {
  ProgressLine progress;
  EXPECT_EQ(progress.Update(milliseconds(0), 0.1, 1000), "");
  EXPECT_EQ(progress.Update(milliseconds(999), 0.5, 1'000'000), "");
  EXPECT_EQ(progress.Update(milliseconds(1000), 0.5, 1'500'000), "\rquorvel: 50%, 1500000 rows/s");
  // Only 99 ms after the last text shown, one short of the next.
  EXPECT_EQ(progress.Update(milliseconds(1099), 0.6, 1'600'000), "");
  // A shorter line blanks what is left of the longer one.
  EXPECT_EQ(progress.Update(milliseconds(1100), 0.6, 1'100), "\rquorvel: 60%, 1000 rows/s   ");
  // A fraction past 1 shows as 100%.
  EXPECT_EQ(progress.Update(milliseconds(2000), 1.5, 4'000'000), "\rquorvel: 100%, 2000000 rows/s");
  // The 29 blanks match the length of that last text.
  EXPECT_EQ(progress.Clear(), "\r" + std::string(29, ' ') + "\r");
  EXPECT_EQ(progress.Clear(), "");
}

TEST(ProgressLine, AShortRunLeavesNothingToClear) {
  ProgressLine progress;
  EXPECT_EQ(progress.Update(milliseconds(500), 1, 10), "");
  EXPECT_EQ(progress.Clear(), "");
}

}  // namespace
}  // namespace quorvel
