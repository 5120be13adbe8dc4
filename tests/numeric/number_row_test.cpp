/*
 * Runs rows of text through RowSplitter and compares the fields it yields, in order, with a table
 * of expected ones. Fields flattens each result into one string, so a single vector comparison
 * covers the value, the raw text and the well-formed flag together. A last test checks the
 * character that stands for a separator.
 */
#include "numeric/number_row.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace quorvel {
namespace {

// Each field as its value, with "~" after one that is not well formed and raw in brackets when
// it differs from the value.
std::vector<std::string> Fields(RowSeparator separator, std::string_view row) {
  RowSplitter splitter(separator);
  std::vector<std::string> shown;
  for (const RowField& field : splitter.Split(row)) {
    std::string text(field.text);
    // A quoted empty field shows as [""] and a bare empty one as nothing, so the two stay
    // distinct.
    if (field.raw != field.text)
      text += "[" + std::string(field.raw) + "]";
    if (!field.wellFormed)
      text += "~";
    shown.push_back(text);
  }
  return shown;
}

using Shown = std::vector<std::string>;

TEST(NumberRow, CutsRowsAtTheirSeparatorAndUnquotesAsSpreadsheetsDo) {
  struct Case {
    RowSeparator separator;
    const char* row;
    Shown fields;
  };
  // Under kAny, "2 ;\t3" has an empty field between the semicolon and the tab, and "\n\n" makes
  // another, but "\r\n" counts as one cut. Under kBlanks a run of blanks cuts once and the ends
  // add no fields.
  const Case cases[] = {
      {RowSeparator::kComma, "1,2,3", {"1", "2", "3"}},
      {RowSeparator::kComma, " 1 ,\t2\t, peg A ", {"1", "2", "peg A"}},
      {RowSeparator::kComma, "1,,3,", {"1", "", "3", ""}},
      {RowSeparator::kComma, "", {""}},
      {RowSeparator::kComma, "1;2,3", {"1;2", "3"}},
      {RowSeparator::kComma,
       "\"1,5\",\"say \"\"A\"\"\"",
       {"1,5[\"1,5\"]", "say \"A\"[\"say \"\"A\"\"\"]"}},
      {RowSeparator::kComma, "\"\",x", {"[\"\"]", "x"}},
      {RowSeparator::kComma, "\"open,x", {"open,x[\"open,x]~"}},
      {RowSeparator::kComma, "\"5\"x ,y", {"5x[\"5\"x]~", "y"}},
      {RowSeparator::kComma, "5\"x,y", {"5\"x", "y"}},
      {RowSeparator::kSemicolon, "1,5;2 ; ;", {"1,5", "2", "", ""}},
      {RowSeparator::kTab, "1\t\t2 3\t", {"1", "", "2 3", ""}},
      {RowSeparator::kBlanks, "  1   2\t3  ", {"1", "2", "3"}},
      {RowSeparator::kBlanks, "1,2 \"a b\" c", {"1,2", "a b[\"a b\"]", "c"}},
      {RowSeparator::kAny, "1, 2 ;\t3\r\n4\n\n5", {"1", "2", "", "3", "4", "", "5"}},
      {RowSeparator::kAny, "\"1\"\t\"2\r\n3\"", {"1[\"1\"]", "2\r\n3[\"2\r\n3\"]"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.row);
    EXPECT_EQ(Fields(c.separator, c.row), c.fields);
  }
}

// kBlanks also cuts at tabs, yet its character is the space.
TEST(NumberRow, EachHardSeparatorIsWrittenAsItsCharacter) {
  EXPECT_EQ(SeparatorCharacter(RowSeparator::kComma), ',');
  EXPECT_EQ(SeparatorCharacter(RowSeparator::kSemicolon), ';');
  EXPECT_EQ(SeparatorCharacter(RowSeparator::kTab), '\t');
  EXPECT_EQ(SeparatorCharacter(RowSeparator::kBlanks), ' ');
}

}  // namespace
}  // namespace quorvel
