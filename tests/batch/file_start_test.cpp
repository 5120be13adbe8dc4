/*
 * Checks how the start of a file is read: which lines come before the rows, whether the first row
 * is a header, and which separator, decimal mark and columns hold for the rest. Most tests go
 * through Start, which hands the blocks to one finder in file order and keeps its last answer with
 * the text left for the rows. Tests that set a block's flags or overlong lines themselves call
 * Look directly. Look also changes the block it gets: begin moves to the first row, and text held
 * back from an earlier block is put in front.
 */
#include "batch/file_start.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

namespace quorvel {
namespace {

// A file's start as the finder sees it, given in blocks; "-" for no header.
struct Started {
  FileStart start;
  std::string rest;  // the block from where its rows begin
  std::string header;
};

// Gives the finder one block after another until it answers anything but kNoRowYet. The loop runs
// one step past the last block, and that step stands for the end of the file.
Started Start(const std::vector<std::string>& blocks, const BatchOptions& options = {}) {
  FileStartFinder finder(options);
  Started started;
  LineBlock block;
  std::uint32_t lines = 0;
  for (std::size_t i = 0; i <= blocks.size(); ++i) {
    if (i == blocks.size()) {
      // Finish is asked only while the finder holds back a first row whose quotes are still open.
      // Otherwise the last kNoRowYet stands, as for a file of comments alone.
      if (!finder.Waiting())
        break;
      // The held text comes back in the block, so a row whose quote never closes is still there in
      // rest.
      started.start = finder.Finish(block);
    } else {
      block = LineBlock{};
      block.data = blocks[i];
      block.firstOfFile = i == 0;
      started.start = finder.Look(block);
    }
    // Each answer counts only the lines passed in its own call, so they are added up here. A
    // header and a blank line in one block and a comment in the next make 3.
    lines += started.start.lines;
    if (started.start.found != FileStart::Found::kNoRowYet)
      break;
  }
  started.start.lines = lines;
  // substr throws when it starts past the end, so begin is held to the data's size.
  started.rest = block.data.substr(std::min(block.begin, block.data.size()));
  started.header = started.start.header.value_or("-");
  return started;
}

TEST(FileStart, TheRowsBeginAfterTheBlankAndCommentLinesAndTheHeader) {
  struct Case {
    const char* name;
    std::vector<std::string> blocks;
    FileStart::Found found;
    // Line breaks are counted, not records: a header with a break inside its quotes counts 2. The
    // first row of data is not counted, nor is a header that gives no layout, so the count plus
    // one is the line at fault.
    std::uint32_t lines;
    std::string rest;
    std::string header;
  };
  const Case cases[] = {
      {"a row first",
       {"0,0,2,0,0,2\n3,7,3,1,5,1\n"},
       FileStart::Found::kRows,
       0,
       "0,0,2,0,0,2\n3,7,3,1,5,1\n",
       "-"},
      {"comments and a header",
       {"# pegs\n\n  \t\r\nN1;E1;N2;E2;N3;E3\r\n0;0;2;0;0;2\n"},
       FileStart::Found::kRows,
       4,
       "0;0;2;0;0;2\n",
       "N1;E1;N2;E2;N3;E3"},
      {"a byte order mark",
       {"\xEF\xBB\xBFn1,e1,n2,e2,n3,e3\n0,0,2,0,0,2\n"},
       FileStart::Found::kRows,
       1,
       "0,0,2,0,0,2\n",
       "n1,e1,n2,e2,n3,e3"},
      {"a header alone",
       {"x1 y1 x2 y2 x3 y3\n"},
       FileStart::Found::kRows,
       1,
       "",
       "x1 y1 x2 y2 x3 y3"},
      {"a header, its rows in the next block",
       {"n1,e1,n2,e2,n3,e3\n\n", "# c\n0,0,2,0,0,2\n"},
       FileStart::Found::kRows,
       3,
       "0,0,2,0,0,2\n",
       "n1,e1,n2,e2,n3,e3"},
      {"a header with a line break in quotes",
       {"\"n1\",e1,n2,e2,n3,e3,\"re\nmark\"\n0,0,2,0,0,2,x\n"},
       FileStart::Found::kRows,
       2,
       "0,0,2,0,0,2,x\n",
       "\"n1\",e1,n2,e2,n3,e3,\"re\nmark\""},
      {"a first row whose quotes go on into the next block",
       {"n1,e1,n2,e2,n3,e3,\"re\n", "mark\"\n0,0,2,0,0,2,x\n"},
       FileStart::Found::kRows,
       2,
       "0,0,2,0,0,2,x\n",
       "n1,e1,n2,e2,n3,e3,\"re\nmark\""},
      {"a first row of data whose quotes go on into the next block",
       {"# c\n0,0,2,0,0,2,\"re\n", "mark\"\n"},
       FileStart::Found::kRows,
       1,
       "0,0,2,0,0,2,\"re\nmark\"\n",
       "-"},
      {"a quote never closed",
       {"0,0,2,0,0,2,\"re\n3,7,3,1,5,1\n"},
       FileStart::Found::kRows,
       0,
       "0,0,2,0,0,2,\"re\n3,7,3,1,5,1\n",
       "-"},
      {"no row yet", {"# a\n\n# b\n"}, FileStart::Found::kNoRowYet, 3, "", "-"},
      {"a header naming five",
       {"\nn1,e1,n2,e2,n3\n1,2,3,4,5,6\n"},
       FileStart::Found::kNoLayout,
       1,
       "",
       "-"},
      {"a header naming one twice",
       {"n1,e1,n2,e2,n3,e3,N1\n1,2,3,4,5,6,7\n"},
       FileStart::Found::kNoLayout,
       0,
       "",
       "-"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Started started = Start(c.blocks);
    EXPECT_EQ(started.start.found, c.found);
    EXPECT_EQ(started.start.lines, c.lines);
    // Rest and header mean something only once the rows are found; in the other cases the expected
    // values are mere fillers.
    if (c.found == FileStart::Found::kRows) {
      EXPECT_EQ(started.rest, c.rest);
      EXPECT_EQ(started.header, c.header);
    } else {
      // An error text comes with kNoLayout and not with kNoRowYet, which is no failure.
      EXPECT_EQ(started.start.error.empty(), c.found != FileStart::Found::kNoLayout);
    }
  }
}

// The separator is the one the first row holds outside quotes, each tried by its own rules, in
// the order of a spreadsheet's import: a quote opens quotes only where a field begins.
TEST(FileStart, TheSeparatorIsFoundOutsideQuotes) {
  struct Case {
    std::string row;
    RowSeparator separator;
    bool decimalComma = false;
  };
  // The order tried is Tab, semicolon, comma, then blanks, so the first row gives Tab though it
  // holds all four kinds but blanks. In A 5"x the quote stands inside a field and hides no comma
  // after it.
  const Case cases[] = {
      {"a,b;x\ty", RowSeparator::kTab},
      {"A;5000000,123;2", RowSeparator::kSemicolon},
      {"A,1,2", RowSeparator::kComma},
      {"\"a;b\",1,2", RowSeparator::kComma},
      {"\"a\tb\";1;2", RowSeparator::kSemicolon},
      {"A 5\"x,0,0,2,0,0,2", RowSeparator::kComma},
      {"A;\"5,x\";0", RowSeparator::kSemicolon},
      {"\"re\nmark\",1,2", RowSeparator::kComma},
      {"1 2 3", RowSeparator::kBlanks},
      {"1,5 2,5 0 1 0 2", RowSeparator::kBlanks, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.row);
    BatchOptions options;
    options.decimalComma = c.decimalComma;
    const Started started = Start({c.row + "\n"}, options);
    // Only the separator is compared, as several of these rows have fewer than the six fields a
    // layout needs.
    EXPECT_EQ(started.start.layout.separator, c.separator);
  }
}

// Found as a spreadsheet's import finds it: with a semicolon or a Tab, when the coordinates of
// the first row of data that hold a mark each hold one comma and no point.
TEST(FileStart, TheDecimalCommaIsGuessedFromTheFirstRowOfData) {
  struct Case {
    std::string data;
    bool decimalComma;
    bool point = false;  // --decimal-point
  };
  const Case cases[] = {
      {"n1;e1;n2;e2;n3;e3\n4999950,123;0;2;0;0;2,5\n", true},
      {"A\t0,5\t0\t2\t0\t0\t2\n", true},    // "A", the first of the six, holds no mark
      {"0,5\t0\t2\t0\t0\t2\tx.y\n", true},  // a passed-through column says nothing
      {"0,5;0;2.5;0;0;2\n", false},
      {"0;0;2;0;0;2\n", false},
      {"0,5;0;2;0;0;2\n", false, true},
      {"0,5,0,2,0,0,2\n", false},
      {"0,5 0 2 0 0 2\n", false},
      {"2,5;1,5;0;0;3;0\n", true},  // no field is a number with a point: still no header
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.data);
    BatchOptions options;
    options.decimalPoint = c.point;
    const Started started = Start({c.data}, options);
    ASSERT_EQ(started.start.found, FileStart::Found::kRows);
    EXPECT_EQ(started.start.layout.decimalComma, c.decimalComma);
    // Only the data that begins with n1 has a header. Numbers such as 2,5 must not turn a row into
    // one just because they do not read as numbers with a point.
    EXPECT_EQ(started.start.layout.header, c.data.starts_with("n1"));
  }
}

TEST(FileStart, TheByteOrderMarkAndTheLineEndOfTheFirstRowAreKept) {
  // The comment ends in LF and the header in CR LF: the line end is taken from the first row, not
  // from the first line.
  const Started marked = Start({"\xEF\xBB\xBF# c\nn1,e1,n2,e2,n3,e3\r\n0,0,2,0,0,2\n"});
  EXPECT_TRUE(marked.start.byteOrderMark);
  EXPECT_TRUE(marked.start.crLf);
  // A mark and a CR LF after the first row change nothing.
  const Started plain = Start({"0,0,2,0,0,2\n\xEF\xBB\xBF\r\n"});
  EXPECT_FALSE(plain.start.byteOrderMark);
  EXPECT_FALSE(plain.start.crLf);
}

TEST(FileStart, ADecimalCommaWithACommaSeparatorIsRefused) {
  BatchOptions options;
  options.decimalComma = true;
  const Started started = Start({"# c\n0,0,2,0,0,2\n"}, options);
  EXPECT_EQ(started.start.found, FileStart::Found::kNoLayout);
  EXPECT_EQ(started.start.lines, 1u);
  EXPECT_EQ(started.start.error,
            "the separator is the comma, and --decimal-comma needs another: ';' or tab");
}

TEST(FileStart, AByteOrderMarkCountsOnlyAtTheStartOfTheFile) {
  const BatchOptions options;
  FileStartFinder finder(options);
  LineBlock block;
  // firstOfFile is left unset, as for a later block, so the three bytes of the mark belong to the
  // first field and begin stays at 0 instead of moving to 3.
  block.data =
      "\xEF\xBB\xBF"
      "0,0,2,0,0,2\n";
  const FileStart start = finder.Look(block);
  EXPECT_EQ(start.found, FileStart::Found::kRows);
  EXPECT_EQ(block.begin, 0u);
}

TEST(FileStart, AnOverlongFirstLineIsARowOfTheFirstSixColumnsAndTheLaterOnesAreCountedFromIt) {
  LineBlock block;
  block.data = "# pegs\n\n0,0,2,0,0,2\n\n";  // the overlong lines stand as empty ones
  // Indexes of lines within the block, from 0: the empty line after the comment and the one after
  // the row.
  block.tooLong = {1, 3};
  BatchOptions options;
  options.separator = RowSeparator::kSemicolon;
  FileStartFinder finder(options);
  const FileStart start = finder.Look(block);
  EXPECT_EQ(start.found, FileStart::Found::kRows);
  // Only the comment is passed over. The overlong line looks blank in the data, and without its
  // entry in tooLong it would be skipped and counted as well.
  EXPECT_EQ(start.lines, 1u);
  EXPECT_EQ(start.layout.separator, RowSeparator::kSemicolon);
  EXPECT_EQ(start.layout.width, 6u);
  EXPECT_EQ(block.data.substr(block.begin), "\n0,0,2,0,0,2\n\n");
  // With one line passed, the indexes 1 and 3 become 0 and 2, counted from the line where the rows
  // now begin.
  EXPECT_EQ(block.tooLong, (std::vector<std::uint32_t>{0, 2}));
}

// A first row that tells nothing, too long to be kept or with a quote that never closes, still
// leaves the rows to the options: their columns by position and their decimal comma; a column
// by name has no header to be found in.
TEST(FileStart, AFirstRowThatCannotBeReadLeavesTheRowsToTheOptions) {
  struct Case {
    const char* name;
    std::vector<std::uint32_t> tooLong;
    std::string data;
  };
  const Case cases[] = {
      {"an overlong first line", {0}, "\n0;2;1;1;0;0\n"},
      {"a quote that never closes", {}, "x;\"open\n0;2;1;1;0;0\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    BatchOptions options;
    options.separator = RowSeparator::kSemicolon;
    options.decimalComma = true;
    // Positions count from 1 and the layout's columns from 0, so "6" becomes 5. The highest
    // position, 7, also sets the width, since the unreadable row cannot give one.
    options.columns = {"6", "5", "4", "3", "2", "7"};
    LineBlock block;
    block.data = c.data;
    block.tooLong = c.tooLong;
    // Makes the open quote final; in a block that is not the last, the finder would wait for the
    // rest of the record.
    block.last = true;
    const FileStart start = FileStartFinder(options).Look(block);
    ASSERT_EQ(start.found, FileStart::Found::kRows);
    EXPECT_TRUE(start.layout.decimalComma);
    EXPECT_EQ(start.layout.columns, (std::array<std::size_t, 6>{5, 4, 3, 2, 1, 6}));
    EXPECT_EQ(start.layout.width, 7u);
    EXPECT_TRUE(start.layout.columnsChosen);

    options.columns = {"n1", "e1", "n2", "e2", "n3", "e3"};
    // Look may have changed the block, so its data, begin and tooLong are set afresh for the
    // second call, which also gets a finder of its own. The last flag stays set.
    block.data = c.data;
    block.begin = 0;
    block.tooLong = c.tooLong;
    const FileStart named = FileStartFinder(options).Look(block);
    EXPECT_EQ(named.found, FileStart::Found::kNoLayout);
    EXPECT_EQ(named.error,
              "--columns names the column 'n1', but the first row, too long or with a quote never "
              "closed, names none; give positions instead");
  }
}

}  // namespace
}  // namespace quorvel
