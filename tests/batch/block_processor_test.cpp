#include "batch/block_processor.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

namespace quorvel {
namespace {

// The output and the reasons for one row.
std::string Processed(BlockProcessor& processor, const std::string& row) {
  LineBlock block;
  block.data = row + "\n";
  BlockResult result;
  processor.Process(block, result);
  std::string text(result.output.View());
  for (const BlockResult::Failure& failure : result.failures)
    text += "| " + failure.reason;
  return text;
}

// A field that is mostly a plain number, now and then not quite one.
std::string RandomField(std::mt19937& random, char point) {
  static constexpr char kOdd[] = "0123456789-.,x+";
  std::uniform_int_distribution<int> kind(0, 9);
  std::uniform_int_distribution<int> digits(0, 12);
  std::uniform_int_distribution<int> odd(0, sizeof kOdd - 2);
  std::string field;
  if (kind(random) == 0) {
    for (int i = digits(random) % 5; i > 0; --i)
      field += kOdd[odd(random)];
    return field;
  }
  if (kind(random) < 3)
    field += '-';
  for (int i = digits(random); i >= 0; --i)
    field += static_cast<char>('0' + digits(random) % 10);
  if (kind(random) < 6) {
    field += point;
    for (int i = digits(random) % 8; i > 0; --i)
      field += static_cast<char>('0' + digits(random) % 10);
  }
  return field;
}

// A row of plain fields is read in one pass; the same row with a blank after it takes the way of
// every other row. Both must give the same output row and the same reason.
TEST(BlockProcessor, ThePlainRowsWayGivesWhatTheGeneralWayGives) {
  std::mt19937 random(2026);
  std::uniform_int_distribution<int> count(5, 8);
  for (const bool decimalComma : {false, true}) {
    BatchOptions options;
    options.decimalComma = decimalComma;
    TableLayout layout;
    layout.separator = decimalComma ? RowSeparator::kSemicolon : RowSeparator::kComma;
    layout.decimalComma = decimalComma;
    layout.width = 7;
    layout.columns = {0, 1, 2, 4, 5, 6};
    const char separator = decimalComma ? ';' : ',';
    BlockProcessor processor(layout, options,
                             OutputForm{.separator = separator, .decimalComma = decimalComma});
    for (int i = 0; i < 20'000; ++i) {
      std::string row;
      for (int field = count(random); field > 0; --field)
        row += RandomField(random, decimalComma ? ',' : '.') +
               (field > 1 ? std::string(1, separator) : "");
      SCOPED_TRACE(row);
      ASSERT_EQ(Processed(processor, row), Processed(processor, row + " "));
    }
  }
}

// A field quoted in a message can hold anything a file holds: nothing in it may reach the
// terminal as a control, or pass for the message's own quotes.
TEST(BlockProcessor, AFieldInAReasonIsQuotedEscapedAndCutAfterFortyBytes) {
  struct Case {
    std::string row;
    std::string reason;
  };
  const Case cases[] = {
      {"1,2,3,4,5,ab\\cd\x01" + std::string(40, 'q'),
       "field 6: \"ab\\\\cd\\x01" + std::string(34, 'q') + "...\" is not a plain number"},
      {"1,2,3,4,\"say \"\"hi\"\"\",6", "field 5: \"say \\\"hi\\\"\" is not a plain number"},
      {"1,2,3,4,5," + std::string(40, '7') + "x",
       "field 6: \"" + std::string(40, '7') + "...\" has more than 18 characters"},
      {"1,2,3,4,5,caf\xc3\xa9", "field 6: \"caf\\xC3\\xA9\" is not a plain number"},
  };
  BlockProcessor processor(TableLayout{}, BatchOptions{}, OutputForm{});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.row);
    LineBlock block;
    block.data = c.row + "\n";
    BlockResult result;
    processor.Process(block, result);
    ASSERT_EQ(result.failures.size(), 1u);
    EXPECT_EQ(result.failures[0].reason, c.reason);
  }
}

// A record whose quotes are open where a block ends is left for the next block, with the lines
// after it; in the file's last block, its first line is a row with its reason.
TEST(BlockProcessor, ARecordStillOpenAtTheEndOfABlockIsLeftUnlessTheFileEndsThere) {
  TableLayout layout;
  layout.width = 7;
  BlockProcessor processor(layout, BatchOptions{}, OutputForm{});
  LineBlock block;
  block.data = "0,0,2,0,0,2,\"a\nb\"\n# c\n3,7,3,1,5,1,\"open\n3,7,3,1,5,1,x\n";
  BlockResult result;
  processor.Process(block, result);
  EXPECT_EQ(result.output.View(), "0,0,2,0,0,2,\"a\nb\",1,1,1.4142,\n");
  EXPECT_EQ(result.lines, 3u);
  ASSERT_TRUE(result.openRecord.has_value());
  EXPECT_EQ(block.data.substr(*result.openRecord), "3,7,3,1,5,1,\"open\n3,7,3,1,5,1,x\n");
  block.last = true;
  processor.Process(block, result);
  EXPECT_EQ(result.output.View(),
            "0,0,2,0,0,2,\"a\nb\",1,1,1.4142,\n"
            "3,7,3,1,5,1,open,,,,field 7: a quote opened here is never closed\n"
            "3,7,3,1,5,1,x,4,4,3.1623,\n");
  EXPECT_EQ(result.lines, 5u);
  EXPECT_FALSE(result.openRecord.has_value());
  ASSERT_EQ(result.failures.size(), 1u);
  EXPECT_EQ(result.failures[0].line, 3u);
  // Up to a line too long to be kept, the quote is open past 1 MiB, not to the file's end.
  block.data = "3,7,3,1,5,1,\"open\n\n";  // the overlong line stands as an empty one
  block.tooLong = {1};
  processor.Process(block, result);
  EXPECT_EQ(result.output.View(),
            "3,7,3,1,5,1,open,,,,field 7: a quote opened here is not closed within 1 MiB\n"
            ",,,,,,,,,,line longer than 1 MiB\n");
}

// The output's fields are those of the table's columns, in its order, whatever the order of the
// file's; its results and line ends are the output's form.
TEST(BlockProcessor, WritesTheFieldsInTheTablesOrderAndTheResultsInTheOutputsForm) {
  TableLayout layout;
  layout.separator = RowSeparator::kSemicolon;
  layout.decimalComma = true;
  layout.width = 7;
  layout.order = {6, 0, 1, 2, 3, 4, 5};  // the file has the name last, the table first
  BlockProcessor processor(layout, BatchOptions{},
                           OutputForm{.separator = ',', .decimalComma = true, .crLf = true});
  EXPECT_EQ(Processed(processor, "0;0;2,5;0;0;2,5;A"),
            "A,0,0,\"2,5\",0,0,\"2,5\",\"1,25\",\"1,25\",\"1,7678\",\r\n");
}

}  // namespace
}  // namespace quorvel
