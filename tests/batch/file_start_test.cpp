#include "batch/file_start.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace quorvel {
namespace {

TEST(FileStart, TheRowsBeginAfterTheBlankAndCommentLinesAndTheHeader) {
  struct Case {
    const char* name;
    std::string data;
    FileStart::Found found;
    std::uint32_t lines;
    std::string rest;    // the block from where its rows begin
    std::string header;  // "-" for none
  };
  const Case cases[] = {
      {"a row first", "0,0,2,0,0,2\n3,7,3,1,5,1\n", FileStart::Found::kRows, 0,
       "0,0,2,0,0,2\n3,7,3,1,5,1\n", "-"},
      {"comments and a header", "# pegs\n\n  \t\r\nN1;E1;N2;E2;N3;E3\r\n0;0;2;0;0;2\n",
       FileStart::Found::kRows, 4, "0;0;2;0;0;2\n", "N1;E1;N2;E2;N3;E3"},
      {"a byte order mark", "\xEF\xBB\xBFn1,e1,n2,e2,n3,e3\n0,0,2,0,0,2\n", FileStart::Found::kRows,
       1, "0,0,2,0,0,2\n", "n1,e1,n2,e2,n3,e3"},
      {"a header alone", "x1 y1 x2 y2 x3 y3\n", FileStart::Found::kRows, 1, "",
       "x1 y1 x2 y2 x3 y3"},
      {"no row yet", "# a\n\n# b\n", FileStart::Found::kNoRowYet, 3, "", "-"},
      {"a header naming five", "\nn1,e1,n2,e2,n3\n1,2,3,4,5,6\n", FileStart::Found::kNoLayout, 1,
       "", "-"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LineBlock block;
    block.data = c.data;
    block.firstOfFile = true;
    const FileStart start = FindFileStart(block, BatchOptions{});
    EXPECT_EQ(start.found, c.found);
    EXPECT_EQ(start.lines, c.lines);
    if (c.found == FileStart::Found::kRows) {
      EXPECT_EQ(block.data.substr(block.begin), c.rest);
      EXPECT_EQ(start.header.value_or("-"), c.header);
    } else {
      EXPECT_EQ(start.error.empty(), c.found != FileStart::Found::kNoLayout);
    }
  }
}

TEST(FileStart, AByteOrderMarkCountsOnlyAtTheStartOfTheFile) {
  LineBlock block;
  block.data =
      "\xEF\xBB\xBF"
      "0,0,2,0,0,2\n";
  const FileStart start = FindFileStart(block, BatchOptions{});
  EXPECT_EQ(start.found, FileStart::Found::kRows);
  EXPECT_EQ(block.begin, 0u);
}

TEST(FileStart, AnOverlongFirstLineIsARowOfTheFirstSixColumnsAndTheLaterOnesAreCountedFromIt) {
  LineBlock block;
  block.data = "# pegs\n\n0,0,2,0,0,2\n\n";  // the overlong lines stand as empty ones
  block.tooLong = {1, 3};
  BatchOptions options;
  options.separator = RowSeparator::kSemicolon;
  const FileStart start = FindFileStart(block, options);
  EXPECT_EQ(start.found, FileStart::Found::kRows);
  EXPECT_EQ(start.lines, 1u);
  EXPECT_EQ(start.layout.separator, RowSeparator::kSemicolon);
  EXPECT_EQ(start.layout.width, 6u);
  EXPECT_EQ(block.data.substr(block.begin), "\n0,0,2,0,0,2\n\n");
  EXPECT_EQ(block.tooLong, (std::vector<std::uint32_t>{0, 2}));
}

}  // namespace
}  // namespace quorvel
