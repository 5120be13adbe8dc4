/*
 * Checks how pasted text becomes field entries: it is split into pieces, each piece must be a
 * plain number, and the numbers are then fitted to the fields still to be filled.
 * SplitPastedNumbers and IsPlainNumber are tested alone, and PasteIntoFields with whole pastes.
 * Its outcome holds either a refusal message or the texts for the fields, or neither when the
 * paste has no number in it.
 */
#include "editor/pasted_numbers.h"

#include <gtest/gtest.h>

#include "numeric/plain_number.h"

#include <string>
#include <vector>

namespace quorvel {
namespace {

using Pieces = std::vector<std::string>;

// Blanks around another separator belong to it, so "1, 2 ; 3" has three pieces, and "\r\n" counts
// as one break. Two real separators in a row enclose an empty piece, as in "1;\t2". An empty
// quoted cell is kept even at the end.
TEST(PastedNumbersTest, SplitsAtEachSeparatorAndIgnoresThemAtTheEnds) {
  struct Case {
    const char* text;
    Pieces pieces;
  };
  const Case cases[] = {
      {"10\t20\r30\t5\r7\t1\r", {"10", "20", "30", "5", "7", "1"}},
      {"1,2;3\n4", {"1", "2", "3", "4"}},
      {"  -1.5   2  ", {"-1.5", "2"}},
      {"1, 2 ; 3", {"1", "2", "3"}},
      {"1;\t2", {"1", "", "2"}},
      {"1\r\n2\r\n", {"1", "2"}},
      {",;\t1\n\n", {"1"}},
      {"1,,2", {"1", "", "2"}},
      {"1\t\t2", {"1", "", "2"}},
      {"1\n\n2", {"1", "", "2"}},
      {"1,234.5", {"1", "234.5"}},
      {"", {}},
      {" \r\n ", {}},
      {"1.5e3+7", {"1.5e3+7"}},
      // Quoted cells are unquoted, as every reader of rows of numbers takes them.
      {"\"10\"\t\"2,5\"\t\"\"", {"10", "2,5", ""}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(SplitPastedNumbers(c.text), c.pieces);
  }
}

// The length limit counts every character: 18 digits pass and 19 do not. A sign or a point needs a
// digit with it, but "12." and ".5" are complete.
TEST(PastedNumbersTest, PlainNumbersAreWhatTheFieldTakesKeyByKey) {
  for (const char* plain : {"7", "-7", ".5", "-.05", "0.5", "12.", "123456789012345678"})
    EXPECT_TRUE(IsPlainNumber(plain)) << plain;
  for (const char* other : {"", "-", ".", "+7", "1.5e3", "1.5D3", "1-2", "1..2", "1.2.3", "--1",
                            "1234567890123456789", "\xc2\xbd", " 1"})
    EXPECT_FALSE(IsPlainNumber(other)) << other;
}

// Six empty fields from field 1, or the last `count` of them.
std::vector<PasteField> EmptyFields(std::size_t count = 6) {
  const std::vector<PasteField> all = {{"N1:", ""}, {"E1:", ""}, {"N2:", ""},
                                       {"E2:", ""}, {"N3:", ""}, {"E3:", ""}};
  // The cast keeps the iterator arithmetic signed. A count of 2 gives N3 and E3; count must not
  // exceed the six fields.
  return {all.end() - static_cast<long>(count), all.end()};
}

// Key by key, "-0" leaves "-", which becomes "0" when the field is left, and "007" leaves "7".
// Five numbers for six fields give five texts, so the sixth field is not touched.
TEST(PastedNumbersTest, NumbersAreTypedAsTheirKeysWouldTypeThemAndTheLastStaysOpen) {
  const PasteOutcome outcome =
      PasteIntoFields(Paste{"0.50\t-0\t007\t-.0\t3", false}, EmptyFields(), 18);
  EXPECT_EQ(outcome.refusal, "");
  // A leading zero vanishes as typed, a field whose value is 0 ends as "0", and the last one is
  // left as typed.
  EXPECT_EQ(outcome.texts, (Pieces{".50", "0", "7", "0", "3"}));
  // A field that shows as empty while edited takes a number.
  std::vector<PasteField> fields = EmptyFields(2);
  fields[0].text = "0";
  fields[1].text = "-";
  // One number needs one field: the "0" in the first counts as empty, and the "-" in the second is
  // not in the way because nothing goes there.
  EXPECT_EQ(PasteIntoFields(Paste{"5", false}, fields, 18).texts, (Pieces{"5"}));
  EXPECT_EQ(PasteIntoFields(Paste{"5", false}, {fields[1]}, 18).refusal,
            "Paste refused: E3 already holds \"-\"");
}

TEST(PastedNumbersTest, APasteThatCouldChangeANumberIsRefusedWhole) {
  std::vector<PasteField> filled = EmptyFields(3);
  // EmptyFields(3) starts at E2, so index 1 is N3, the name the refusal must give. The second of
  // the two numbers would land there.
  filled[1].text = "12";
  struct Case {
    const char* what;
    Paste paste;
    std::vector<PasteField> fields;
    const char* refusal;
  };
  const Case cases[] = {
      {"an exponent",
       {"4\t1.5e3", false},
       EmptyFields(),
       "Paste refused: \"1.5e3\" is not a plain number"},
      {"a plus sign", {"+7", false}, EmptyFields(), "Paste refused: \"+7\" is not a plain number"},
      {"more numbers than fields",
       {"1 2 3 4", false},
       EmptyFields(3),
       "Paste refused: 4 numbers for 3 fields"},
      {"one field left", {"1 2", false}, EmptyFields(1), "Paste refused: 2 numbers for 1 field"},
      {"an empty cell",
       {"1\t\t2", false},
       EmptyFields(),
       "Paste refused: an empty value between separators"},
      {"a field in the way", {"1 2", false}, filled, "Paste refused: N3 already holds \"12\""},
      {"cut for its length", {"1", true}, EmptyFields(), "Paste refused: too long for the fields"},
      {"a long piece is shown cut short",
       {std::string(50, 'x'), false},
       EmptyFields(),
       "Paste refused: \"xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx...\" is not a plain number"},
      {"a piece of forty is shown whole",
       {std::string(40, 'y'), false},
       EmptyFields(),
       "Paste refused: \"yyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyy\" is not a plain number"},
      {"a backslash is shown as it is",
       {"1\\2", false},
       EmptyFields(),
       "Paste refused: \"1\\2\" is not a plain number"},
      {"unprintable bytes are shown as ?",
       {"\x1b[A", false},
       EmptyFields(),
       "Paste refused: \"?[A\" is not a plain number"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const PasteOutcome outcome = PasteIntoFields(c.paste, c.fields, 18);
    EXPECT_EQ(outcome.refusal, c.refusal);
    // The longest message must fit in 79 columns: a piece of 40 characters gives 16 before it, 40,
    // and 23 after it, exactly 79. Longer pieces are therefore cut.
    EXPECT_LE(outcome.refusal.size(), 79u);
    // A refusal leaves no partial result: in "4\t1.5e3" the good 4 is dropped together with the
    // bad piece.
    EXPECT_TRUE(outcome.texts.empty());
  }
}

// An empty refusal alone does not mean that something was typed; texts has to be looked at too.
TEST(PastedNumbersTest, APasteWithNoNumberTypesNothing) {
  const PasteOutcome outcome = PasteIntoFields(Paste{" \r\n", false}, EmptyFields(), 18);
  EXPECT_EQ(outcome.refusal, "");
  EXPECT_TRUE(outcome.texts.empty());
}

}  // namespace
}  // namespace quorvel
