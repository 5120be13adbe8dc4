#include "batch/plain_row_reader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace quorvel {
namespace {

// The fast way must take the rows it is there for, or the batch mode slows down unseen: the
// block processor's own tests only show that what it takes comes out right.
TEST(PlainRowReader, TakesTheCommonestRowsAndLeavesEveryOtherToTheLongWay) {
  struct Case {
    std::string row;
    bool read;
  };
  const Case cases[] = {
      {"0,0,2,0,0,2", true},
      {"-1.5,0.25,2.,-.5,10,7", true},
      {"1,2,3,4,5", false},                      // a field short
      {"1,2,3,4,5,6,", false},                   // a trailing empty field
      {"1,2,3,4,5, 6", false},                   // a blank
      {"1,2,3,4,5,\"6\"", false},                // a quote
      {"1,2,3,4,5,6\r", false},                  // a CR the block did not take off
      {"1,2,3,4,5,1e3", false},                  // not a plain number
      {"1,2,3,4,5,1.2.3", false},                // two points
      {"1,2,3,4,5,-", false},                    // no digit
      {"1,2,3,4,5,1234567890123456789", false},  // longer than an entry
  };
  const PlainRowReader reader(TableLayout{}, ',');
  for (const Case& c : cases) {
    SCOPED_TRACE(c.row);
    double values[kCoordinates] = {};
    EXPECT_EQ(reader.Read(c.row, values), c.read);
  }
  double values[kCoordinates] = {};
  ASSERT_TRUE(reader.Read("-1.5,0.25,2.,-.5,10,7", values));
  EXPECT_EQ(std::vector<double>(values, values + kCoordinates),
            (std::vector<double>{-1.5, 0.25, 2, -0.5, 10, 7}));
}

TEST(PlainRowReader, ReadsTheChosenColumnsAndTakesNoRowWhereTheOutputCannotCopyIt) {
  TableLayout chosen;
  chosen.separator = RowSeparator::kSemicolon;
  chosen.decimalComma = true;
  chosen.width = 8;
  chosen.columns = {1, 2, 3, 4, 5, 6};
  double values[kCoordinates] = {};
  EXPECT_TRUE(PlainRowReader(chosen, ';').Read("p1;1,5;0;2;0;0;2;x", values));
  EXPECT_EQ(values[0], 1.5);
  EXPECT_FALSE(PlainRowReader(chosen, '\t').Read("p1;1,5;0;2;0;0;2;x", values));
  TableLayout blanks;
  blanks.separator = RowSeparator::kBlanks;
  EXPECT_FALSE(PlainRowReader(blanks, ' ').Read("0 0 2 0 0 2", values));
  TableLayout twice;
  twice.columns = {0, 1, 2, 3, 4, 4};
  EXPECT_FALSE(PlainRowReader(twice, ',').Read("0,0,2,0,0,2", values));
}

}  // namespace
}  // namespace quorvel
