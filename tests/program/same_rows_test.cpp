// One table of rows, pasted into the six fields and read by the built program's batch mode: both
// take each row the same way, as the one grammar of rows of numbers reads it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "batch/batch_process.h"
#include "editor/pasted_numbers.h"
#include "numeric/number_row.h"

namespace quorvel {
namespace {

using Numbers = std::vector<std::string>;

std::vector<PasteField> SixEmptyFields() {
  return {{"N1:", ""}, {"E1:", ""}, {"N2:", ""}, {"E2:", ""}, {"N3:", ""}, {"E3:", ""}};
}

TEST(SameRows, ThePasteAndTheBatchModeTakeEachRowTheSameWay) {
  struct Case {
    const char* row;
    Numbers numbers;  // the six numbers; none when the row is refused
  };
  const Numbers six = {"10", "20", "30", "5", "7", "1"};
  const Case cases[] = {
      {"10\t20\t30\t5\t7\t1", six},
      {"10,20,30,5,7,1", six},
      {"10;20;30;5;7;1", six},
      {"10 20  30 5 7 1", six},
      {" 10 , 20,30 ,5,7 , 1 ", six},
      {"\"10\",\"20\",30,5,\"7\",1", six},
      {"10\t20\t30\t5\t7\t1\r", six},
      {"-.5\t007.50\t12.\t-0\t0\t1", {"-.5", "007.50", "12.", "-0", "0", "1"}},
      // An empty cell between two separators is never skipped: the row is refused.
      {"10\t\t30\t5\t7\t1", {}},
      {"10,,30,5,7,1", {}},
      {"10; ;30;5;7;1", {}},
      {"10\t20\t1.5e3\t5\t7\t1", {}},
      {"10\t20\t+30\t5\t7\t1", {}},
      {"\"10\t20\"\t30\t5\t7\t1", {}},
  };
  ScratchDirectory directory;
  RowSplitter outputFields(RowSeparator::kComma);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.row);
    const PasteOutcome pasted = PasteIntoFields(Paste{c.row, false}, SixEmptyFields(), 18);
    const BatchProcess batch = RunQuorvel(
        {"--batch", "--output-separator=,", directory.Write("row.csv", std::string(c.row) + "\n")});
    std::string line = batch.output.substr(batch.output.find('\n') + 1);
    line.resize(line.find('\n'));
    if (line.ends_with('\r'))
      line.pop_back();  // the output ends its rows as the input did
    const std::vector<RowField>& fields = outputFields.Split(line);
    ASSERT_GE(fields.size(), 10u);
    Numbers read;
    for (std::size_t i = 0; i < 6; ++i)
      read.emplace_back(fields[i].text);
    if (c.numbers.empty()) {
      EXPECT_NE(pasted.refusal, "");
      EXPECT_NE(fields.back().text, "");  // the error column
      EXPECT_EQ(batch.status, 1);
      continue;
    }
    EXPECT_EQ(pasted.refusal, "");
    EXPECT_EQ(SplitPastedNumbers(c.row), c.numbers);
    EXPECT_EQ(read, c.numbers);
    EXPECT_EQ(fields.back().text, "");
    EXPECT_EQ(batch.status, 0);
  }
}

}  // namespace
}  // namespace quorvel
