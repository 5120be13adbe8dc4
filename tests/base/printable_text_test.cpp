#include "base/printable_text.h"

#include <gtest/gtest.h>

#include <string>

namespace quorvel {
namespace {

TEST(PrintableText, ControlBytesAndBackslashesAreEscapedAndLongTextsCut) {
  struct Case {
    std::string text;
    std::size_t longest;
    std::string shown;
  };
  const Case cases[] = {
      {"Out of paper", 200, "Out of paper"},
      {"\x1b]0;owned\x07\x1b[2J\r\nquorvel: ok", 200,
       "\\x1B]0;owned\\x07\\x1B[2J\\x0D\\x0Aquorvel: ok"},
      {"a\\x1b", 200, "a\\\\x1b"},
      {"caf\xc3\xa9 \x9b", 200, "caf\\xC3\\xA9 \\x9B"},
      {"", 200, ""},
      {"abcde", 5, "abcde"},
      {"abcdef", 5, "abcd\u2026"},
      {"ab\x01", 5, "ab\u2026"},
      {"ab\x01", 6, "ab\\x01"},
      {std::string(32768, 'x'), 200, std::string(199, 'x') + "\u2026"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(PrintableText(c.text, c.longest), c.shown) << c.text.substr(0, 40);
}

}  // namespace
}  // namespace quorvel
