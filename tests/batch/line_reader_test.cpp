/*
 * Checks how LineReader splits a file into lines: which line ends it takes off, where the length
 * limit falls, and that long input comes through unchanged. The tests pass their text through
 * ReadAll, which stores it in a scratch file and turns the reader's statuses into a list of
 * strings to compare.
 */
#include "batch/line_reader.h"

#include <fcntl.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "batch_process.h"

namespace quorvel {
namespace {

using Status = LineReader::Status;

// Every line the reader gives for the text, "<too long>" for one it passes over.
std::vector<std::string> ReadAll(const std::string& text, std::size_t longestLine) {
  ScratchDirectory directory;
  const int fd = ::open(directory.Write("lines", text).c_str(), O_RDONLY);
  LineReader reader(fd, longestLine);
  std::vector<std::string> lines;
  std::string_view line;
  for (Status status = reader.Next(line); status != Status::kEnd; status = reader.Next(line)) {
    EXPECT_NE(status, Status::kError);
    // EXPECT_NE only records the failure, so the loop has to be left here or a repeated error
    // would keep it going.
    if (status == Status::kError)
      break;
    lines.emplace_back(status == Status::kTooLong ? "<too long>" : std::string(line));
  }
  // Line ends and the bytes of lines passed over count too.
  EXPECT_EQ(reader.bytesRead(), text.size());
  ::close(fd);
  return lines;
}

TEST(LineReader, TakesLfAndCrLfAndALastLineWithoutEither) {
  EXPECT_EQ(ReadAll("a\nb\r\n\n\r\nc\rd\ne", 100),
            (std::vector<std::string>{"a", "b", "", "", "c\rd", "e"}));
  // A CR that is the file's last byte is dropped even with no LF after it, while the one inside
  // "c\rd" above stays.
  EXPECT_EQ(ReadAll("a\r", 100), (std::vector<std::string>{"a"}));
  EXPECT_TRUE(ReadAll("", 100).empty());
}

TEST(LineReader, PassesOverALineOneCharacterTooLongWhateverEndsIt) {
  constexpr std::size_t kLongest = 1024 * 1024;
  const std::string longest(kLongest, 'x');
  const std::string tooLong(kLongest + 1, 'y');
  // The limit leaves out the line end: 1,048,576 characters with CR LF take 1,048,578 bytes and
  // are still accepted.
  EXPECT_EQ(ReadAll(longest + "\n" + tooLong + "\nz\n" + longest + "\r\n" + tooLong + "\r\n" +
                        tooLong + "\n" + longest,
                    kLongest),
            (std::vector<std::string>{longest, "<too long>", "z", longest, "<too long>",
                                      "<too long>", longest}));
  EXPECT_EQ(ReadAll(tooLong, kLongest), (std::vector<std::string>{"<too long>"}));
  // Far longer than any buffer the reader would hold.
  EXPECT_EQ(ReadAll(std::string(20 * kLongest, 'w') + "\nz", kLongest),
            (std::vector<std::string>{"<too long>", "z"}));
}

// Lines of every length across the boundaries of the reads.
TEST(LineReader, GivesEveryLineOfALongFileAsItStands) {
  std::mt19937 random(7);
  std::uniform_int_distribution<int> length(0, 3000);
  std::vector<std::string> expected;
  std::string text;
  for (int i = 0; i < 2000; ++i) {
    // The letter changes from line to line, so neighbours that were joined or swapped would show,
    // unless empty.
    expected.emplace_back(static_cast<std::size_t>(length(random)),
                          static_cast<char>('a' + i % 26));
    text += expected.back() + (i % 3 == 0 ? "\r\n" : "\n");
  }
  // With a limit of 2000, a line of 2000 characters is kept and one of 2001 is not.
  EXPECT_EQ(ReadAll(text, 2000), [&] {
    std::vector<std::string> lines;
    for (const std::string& line : expected)
      lines.push_back(line.size() > 2000 ? "<too long>" : line);
    return lines;
  }());
}

}  // namespace
}  // namespace quorvel
