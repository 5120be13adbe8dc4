#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "quorvel_run.h"

namespace quorvel::e2e {
namespace {

// A row of `cols` cells with text centred as the size notice centres it.
std::string Centred(const std::string& text, int cols) {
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
  EXPECT_TRUE(Press(*session, "2", 6, EntryRow({"N1", "42", true}, {"E1", ""})));
}

TEST(ResizeTest, StartingTooSmallShowsTheNoticeUntilTheTerminalGrowsThenTheScreenTopLeft) {
  PtySession::Options options;
  options.rows = 23;
  auto session = StartQuorvel(options);
  ASSERT_TRUE(RowShows(*session, 12, Centred("this one is 80x23.", 80)));

  session->Resize(30, 100);
  std::string wide;
  for (std::size_t start = 1; start < kEntryScreen.size();) {
    const std::size_t end = kEntryScreen.find('|', start);
    wide += std::string(kEntryScreen.substr(start, end - start)) + std::string(20, ' ') + "|\n";
    start = end + 2;
  }
  for (int row = 26; row <= 30; ++row)
    wide += std::string(100, ' ') + "|\n";
  EXPECT_TRUE(Shows(*session, wide));
}

// The picture (with its leading newline) with one row replaced.
std::string WithRow(std::string_view picture, int row, const std::string& text) {
  std::string result;
  std::size_t start = 1;
  for (int at = 1; start < picture.size(); ++at) {
    const std::size_t end = picture.find('\n', start);
    result += at == row ? text + "|" : std::string(picture.substr(start, end - start));
    result += '\n';
    start = end + 1;
  }
  return result;
}

// Window sizes beyond what curses can hold, as a broken or hostile terminal reports them. The
// emulator is as large as curses is ever made, so that the sketch beside or below the screen has
// the room the program believes it has; the screen is its top-left 80x25.
TEST(ResizeTest, AWindowTooLargeForCursesIsTakenAsTheLargestItCanAndNothingIsLost) {
  PtySession::Options options;
  options.rows = 512;
  options.cols = 512;
  options.windowRows = 25;
  options.windowCols = 80;
  auto session = StartQuorvel(options);
  const auto screenShows = [&](const std::string& picture) {
    return session->WaitFor([&] { return Area(*session, 1, 25, 1, 80) == picture; });
  };
  ASSERT_TRUE(screenShows(std::string(kEntryScreen.substr(1))));
  const std::string before = WithRow(kEntryScreen, 6, EntryRow({"N1", "4", true}, {"E1", ""}));
  session->Send("4");
  ASSERT_TRUE(screenShows(before)) << Area(*session, 1, 25, 1, 80);
  const std::pair<int, int> sizes[] = {{32768, 80}, {25, 32768}, {65535, 65535}, {32768, 32768},
                                       {65535, 80}, {25, 65535}, {25, 80}};
  for (const auto& [rows, cols] : sizes) {
    // Each resize draws everything again, so the redrawing shows that it was taken.
    const std::size_t sent = session->BytesReceived();
    session->ReportWindowSize(rows, cols);
    ASSERT_TRUE(session->WaitFor([&] { return session->BytesReceived() > sent; }))
        << rows << "x" << cols;
    ASSERT_TRUE(screenShows(before)) << rows << "x" << cols << "\n" << Area(*session, 1, 25, 1, 80);
  }
  session->Send("2");
  EXPECT_TRUE(screenShows(WithRow(kEntryScreen, 6, EntryRow({"N1", "42", true}, {"E1", ""}))))
      << Area(*session, 1, 25, 1, 80);
}

// The emulator is as tall as the most rows curses is given, so that the sketch below the screen
// has the room the program believes it has.
TEST(ResizeTest, StartingInAWindowTooLargeForCursesShowsTheProgram) {
  PtySession::Options options;
  options.rows = 512;
  options.windowRows = 40000;
  auto session = StartQuorvel(options);
  ASSERT_TRUE(Shows(*session, kEntryScreen));
  EXPECT_TRUE(Press(*session, "7", 6, EntryRow({"N1", "7", true}, {"E1", ""})));
  session->Send(keys::kEsc);
  EXPECT_TRUE(ExitsWith(*session, 0));
  EXPECT_EQ(session->ErrorOutput(), "");
}

}  // namespace
}  // namespace quorvel::e2e
