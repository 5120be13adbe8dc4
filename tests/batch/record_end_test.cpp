#include "batch/record_end.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace quorvel {
namespace {

// Where the record at the start of `text` ends, as "ends at N", "open to N" or "too long to N",
// N counted from the start; "|c" when `c` stands outside its quotes.
std::string Found(RowSeparator separator, const std::string& text, std::size_t longest = 100,
                  char c = '\0') {
  const RecordEnds ends(separator);
  const char* start = text.data();
  const RecordEnds::End end = ends.Find(start, start + text.size(), longest);
  const std::string at = std::to_string(end.lineEnd - start);
  std::string found = end.kind == RecordEnds::Kind::kEnds   ? "ends at " + at
                      : end.kind == RecordEnds::Kind::kOpen ? "open to " + at
                                                            : "too long to " + at;
  if (c != '\0' && ends.OutsideQuotes(start, end.lineEnd, c))
    found += std::string("|") + c;
  return found;
}

TEST(RecordEnds, ARecordEndsAtTheFirstLineEndOutsideQuotesThatOpenWhereAFieldBegins) {
  struct Case {
    RowSeparator separator;
    std::string text;
    std::string found;
  };
  const Case cases[] = {
      {RowSeparator::kComma, "0,0,2\n3,7\n", "ends at 5"},
      {RowSeparator::kComma, "0,0,2", "ends at 5"},
      {RowSeparator::kComma, "0,\"a\nb\",2\n3\n", "ends at 9"},
      {RowSeparator::kComma, "\"a\r\nb\"\r\n3\n", "ends at 7"},
      {RowSeparator::kComma, "0, \"a\nb\"\n", "ends at 8"},              // blanks before the quote
      {RowSeparator::kComma, "0,\"say \"\"a\nb\"\"\"\n", "ends at 15"},  // quotes doubled
      {RowSeparator::kComma, "0,\"\"\n1\n", "ends at 4"},                // an empty quoted field
      // A quote inside a field is a character of it.
      {RowSeparator::kComma, "A 5\"x,0\n1\n", "ends at 7"},
      {RowSeparator::kComma, "0;\"a\n;b\"\n", "ends at 4"},  // ';' separates nothing here
      {RowSeparator::kSemicolon, "0;\"a\n;b\"\n", "ends at 8"},
      {RowSeparator::kComma, "0,\"a\"b\"\n1\n", "ends at 7"},  // text after the closing quote
      {RowSeparator::kComma, "0,\"a\" \"b\n\"\n", "ends at 8"},
      {RowSeparator::kBlanks, "0 \"a\nb\" 2\n", "ends at 9"},  // blanks separate: it opens
      {RowSeparator::kTab, "0\t\"a\nb\"\n", "ends at 7"},
      {RowSeparator::kComma, "0\t\"a\nb\"\n", "ends at 4"},  // within the field "0\t\"a"
      // Still open where the text ends, or `longest` characters after the start.
      {RowSeparator::kComma, "0,\"a\nb\n", "open to 4"},
      {RowSeparator::kComma, "0,\"a\"\"\n", "open to 6"},
      {RowSeparator::kComma, "0,\"" + std::string(200, 'x') + "\"\n", "too long to 204"},
      {RowSeparator::kComma, "0,\"a\n" + std::string(200, 'x') + "\"\n", "too long to 4"},
      {RowSeparator::kComma, "0,\"" + std::string(90, 'x') + "\"\n", "ends at 94"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(Found(c.separator, c.text), c.found);
  }
}

TEST(RecordEnds, TellsWhetherACharacterStandsOutsideTheQuotesOfTheRecord) {
  EXPECT_EQ(Found(RowSeparator::kComma, "\"a,b\"\n", 100, ','), "ends at 5");
  EXPECT_EQ(Found(RowSeparator::kComma, "\"a,b\",1\n", 100, ','), "ends at 7|,");
  EXPECT_EQ(Found(RowSeparator::kComma, "A 5\"x,0\n", 100, ','), "ends at 7|,");
  EXPECT_EQ(Found(RowSeparator::kComma, "\"a\nb\",1\n", 100, ','), "ends at 7|,");
  EXPECT_EQ(Found(RowSeparator::kTab, "\"a\tb\";1\n", 100, '\t'), "ends at 7");
  EXPECT_EQ(Found(RowSeparator::kComma, "\"a\n", 100, ','), "open to 2");
}

// The records are found by the rules the fields are read by: a row holds its separator outside
// quotes exactly when RowSplitter cuts it into more than one field, and a quote is left open at
// its end only where RowSplitter finds a quoted field never closed.
TEST(RecordEnds, AgreesWithTheRowSplitterOnEveryRow) {
  std::mt19937 random(4180);
  constexpr char kAlphabet[] = "a1 \t,;\"\"";
  std::uniform_int_distribution<int> pick(0, sizeof kAlphabet - 2);
  std::uniform_int_distribution<int> length(0, 12);
  for (const RowSeparator separator :
       {RowSeparator::kComma, RowSeparator::kSemicolon, RowSeparator::kTab}) {
    const RecordEnds ends(separator);
    RowSplitter splitter(separator);
    for (int i = 0; i < 100'000; ++i) {
      std::string row;
      for (int n = length(random); n > 0; --n)
        row += kAlphabet[pick(random)];
      SCOPED_TRACE(row);
      const char* start = row.data();
      const RecordEnds::End end = ends.Find(start, start + row.size(), 100);
      const std::vector<RowField>& fields = splitter.Split(row);
      ASSERT_EQ(ends.OutsideQuotes(start, end.lineEnd, SeparatorCharacter(separator)),
                fields.size() > 1);
      if (end.kind == RecordEnds::Kind::kOpen) {
        ASSERT_TRUE(fields.back().quoted && !fields.back().wellFormed);
      }
    }
  }
}

}  // namespace
}  // namespace quorvel
