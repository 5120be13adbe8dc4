#include "batch/block_reader.h"

#include <fcntl.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "batch_process.h"

namespace quorvel {
namespace {

std::vector<std::string> ReadAllOnce(const std::string& text, std::size_t longestLine,
                                     std::size_t blockSize, bool places) {
  ScratchDirectory directory;
  const int fd = ::open(directory.Write("lines", text).c_str(), O_RDONLY);
  std::vector<std::string> lines;
  {
    BlockReader reader(fd, blockSize, longestLine, places);
    LineBlock block;
    bool first = true;
    while (reader.Next(block)) {
      EXPECT_EQ(ReadLines(block), 0);
      EXPECT_EQ(block.firstOfFile, first);
      first = false;
      EXPECT_EQ(block.data.back(), '\n');
      auto tooLong = block.tooLong.begin();
      std::uint32_t index = 0;
      for (std::size_t at = block.begin; at < block.data.size(); ++index) {
        const std::size_t end = block.data.find('\n', at);
        std::string line = block.data.substr(at, end - at);
        at = end + 1;
        if (!line.empty() && line.back() == '\r')
          line.pop_back();
        const bool skipped = tooLong != block.tooLong.end() && *tooLong == index;
        tooLong += skipped ? 1 : 0;
        lines.push_back(skipped || line.size() > longestLine ? "<too long>" : line);
      }
    }
    EXPECT_EQ(reader.error(), 0);
    EXPECT_TRUE(reader.finished());
    EXPECT_EQ(reader.bytesRead(), text.size());
  }
  // Read by places or through, the file is left at its end.
  EXPECT_EQ(::lseek(fd, 0, SEEK_CUR), static_cast<off_t>(text.size()));
  ::close(fd);
  return lines;
}

// Every line of the blocks the reader gives for the text, without its line end, "<too long>"
// for one longer than the longest allowed, as the rows are read from them; read through, and by
// places, the lines must be the same.
std::vector<std::string> ReadAll(const std::string& text, std::size_t longestLine,
                                 std::size_t blockSize = 4096) {
  std::vector<std::string> byPlaces;
  for (bool places : {true, false}) {
    std::vector<std::string> lines = ReadAllOnce(text, longestLine, blockSize, places);
    if (places)
      byPlaces = std::move(lines);
    else
      EXPECT_EQ(lines, byPlaces);
  }
  return byPlaces;
}

TEST(BlockReader, TakesLfAndCrLfAndALastLineWithoutEither) {
  EXPECT_EQ(ReadAll("a\nb\r\n\n\r\nc\rd\ne", 100),
            (std::vector<std::string>{"a", "b", "", "", "c\rd", "e"}));
  EXPECT_EQ(ReadAll("a\r", 100), (std::vector<std::string>{"a"}));
  EXPECT_TRUE(ReadAll("", 100).empty());
}

TEST(BlockReader, PassesOverALineOneCharacterTooLongWhateverEndsIt) {
  constexpr std::size_t kLongest = 1024 * 1024;
  const std::string longest(kLongest, 'x');
  const std::string tooLong(kLongest + 1, 'y');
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

// Lines of every length across the boundaries of the blocks and of the reads.
TEST(BlockReader, GivesEveryLineOfALongFileAsItStands) {
  std::mt19937 random(7);
  std::uniform_int_distribution<int> length(0, 3000);
  std::vector<std::string> expected;
  std::string text;
  for (int i = 0; i < 2000; ++i) {
    expected.emplace_back(static_cast<std::size_t>(length(random)),
                          static_cast<char>('a' + i % 26));
    text += expected.back() + (i % 3 == 0 ? "\r\n" : "\n");
  }
  const std::vector<std::string> lines = [&] {
    std::vector<std::string> shown;
    for (const std::string& line : expected)
      shown.push_back(line.size() > 2000 ? "<too long>" : line);
    return shown;
  }();
  for (std::size_t blockSize : {std::size_t{1}, std::size_t{4096}, std::size_t{256 * 1024}})
    EXPECT_EQ(ReadAll(text, 2000, blockSize), lines) << blockSize;
}

// Standard input may be a file of which a part was read before: the rest is what is read.
TEST(BlockReader, ReadsAFileByPlacesFromWhereItsOffsetStands) {
  ScratchDirectory directory;
  const int fd = ::open(directory.Write("lines", "skipped\nfirst\nsecond").c_str(), O_RDONLY);
  ASSERT_EQ(::lseek(fd, 8, SEEK_SET), 8);
  std::string read;
  {
    BlockReader reader(fd, 1, 100, true);
    LineBlock block;
    while (reader.Next(block)) {
      EXPECT_EQ(ReadLines(block), 0);
      read += block.data.substr(block.begin);
    }
  }
  EXPECT_EQ(read, "first\nsecond\n");
  EXPECT_EQ(::lseek(fd, 0, SEEK_CUR), 20);
  ::close(fd);
}

}  // namespace
}  // namespace quorvel
