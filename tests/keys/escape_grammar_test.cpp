#include "keys/escape_grammar.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <vector>

namespace quorvel::escape_grammar {
namespace {

using Kind = Unit::Kind;
using Status = Unit::Status;

struct Case {
  std::string bytes;
  Status status;
  std::size_t length;
  Kind kind = Kind::kNone;
  std::string parameters = "";
  bool escPrefix = false;
};

// The grammar alone: how many bytes make each unit and what kind it is, with no key in sight.
TEST(EscapeGrammarTest, CutsTheFrontOfTheInputIntoOneUnit) {
  const std::vector<Case> cases = {
      {"7x", Status::kDone, 1, Kind::kCharacter},
      {"\r", Status::kDone, 1, Kind::kControl},
      {"\x1b", Status::kNeedMore, 0},
      {"\x1bx", Status::kDone, 2, Kind::kAltCharacter},
      {"\x1b[1;5A7", Status::kDone, 6, Kind::kControlSequence, "1;5"},
      {"\x1b[1;5", Status::kNeedMore, 0},
      {"\x1bO2P", Status::kDone, 4, Kind::kSs3, "2"},
      {"\x1b\x1b[A", Status::kDone, 4, Kind::kControlSequence, "", true},
      {"\x1b\x1bx", Status::kDone, 2, Kind::kEsc},  // Esc pressed twice, or Alt+Esc
      {"\x1b\x1b", Status::kNeedMore, 0},
      {"\x1b\x1b[?1u", Status::kDone, 1, Kind::kEsc},  // an answer behind an Esc key press
      {"\x1b[?1u", Status::kDone, 5, Kind::kNone, ""},
      {"\x1b[200~abc", Status::kStartPaste, 6},
      {"\x1b]0;title", Status::kSkipString, 2},
      {"\x1b[" + std::string(70, '1'), Status::kSkipSequence, 72},
      {"\x1b[1\x01", Status::kDone, 3},  // broken off: the breaking byte starts the next unit
      {"\xc3\xa9", Status::kDone, 2},    // UTF-8: consumed whole, no key
      {"\xc3", Status::kNeedMore, 0},
      {"\x1b[M abc", Status::kDone, 6},  // an X10 mouse report
  };
  for (const Case& c : cases) {
    const Unit unit = Parse(c.bytes);
    SCOPED_TRACE(testing::PrintToString(c.bytes));
    EXPECT_EQ(unit.status, c.status);
    EXPECT_EQ(unit.length, c.length);
    EXPECT_EQ(unit.kind, c.kind);
    EXPECT_EQ(unit.parameters, c.parameters);
    EXPECT_EQ(unit.escPrefix, c.escPrefix);
  }
}

TEST(EscapeGrammarTest, TellsTheAnswersToTheQueriesApart) {
  EXPECT_EQ(Parse("\x1b[?1u").reply, TerminalReply::kKeyboardFlags);
  EXPECT_EQ(Parse("\x1b[?62;22c").reply, TerminalReply::kDeviceAttributes);
  EXPECT_EQ(Parse("\x1b[1u").reply, std::nullopt);
  EXPECT_EQ(Parse("\x1b\x1b[?1;2c").reply, std::nullopt);  // the ESC before it is a key
}

// The answer to the cell-size query, CSI 6 ; height ; width t, and what only looks like one.
TEST(EscapeGrammarTest, ReadsTheCellSizeFromItsAnswer) {
  const Unit kitty = Parse("\x1b[6;20;9t");
  EXPECT_EQ(kitty.reply, TerminalReply::kCellSize);
  EXPECT_EQ(kitty.length, 9u);
  EXPECT_EQ(kitty.cellPixels, (CellPixels{9, 20}));
  EXPECT_EQ(Parse("\x9b"
                  "6;22;11t")
                .cellPixels,
            (CellPixels{11, 22}));
  for (const char* other : {"\x1b[6;20t", "\x1b[6;20;9;1t", "\x1b[4;800;600t", "\x1b[6;;9t",
                            "\x1b[6;20;9u", "\x1b[6;200000;9t", "\x1b[?6;20;9t"}) {
    SCOPED_TRACE(testing::PrintToString(std::string(other)));
    EXPECT_EQ(Parse(other).reply, std::nullopt);
    EXPECT_EQ(Parse(other).cellPixels, CellPixels{});
  }
  EXPECT_EQ(Parse("\x1b\x1b[6;20;9t").kind, Unit::Kind::kEsc);  // the ESC before it is the key
}

}  // namespace
}  // namespace quorvel::escape_grammar
