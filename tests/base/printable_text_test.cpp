/*
 * Checks by tables how PrintableText escapes bytes and cuts long texts, first with a bare length,
 * then with a PrintableForm.
 */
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
  // The length counts what is shown, not the bytes given: "ab" and one control byte need 2 + 4 =
  // 6. At 5 the escape is left out whole, never split. Backslashes are doubled so that a typed
  // \x1b differs from an escaped byte.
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

TEST(PrintableText, AnotherFormCutsBesideItsOwnEllipsisAndMayShowUnprintableBytesAsOneCharacter) {
  const PrintableForm dots{.longest = 10, .ellipsis = "...", .ellipsisWidth = 3};
  const PrintableForm marks{
      .longest = 10, .ellipsis = "...", .ellipsisWidth = 3, .unprintable = '?'};
  const PrintableForm whole{.longest = std::string::npos};
  struct Case {
    std::string text;
    // The last row binds a temporary here; brace initialization keeps it alive as long as the
    // array.
    const PrintableForm& form;
    std::string shown;
  };
  // With 10 places and 3 for the dots, a cut text keeps at most 7.
  const Case cases[] = {
      {"abcdefghij", dots, "abcdefghij"},
      {"abcdefghijk", dots, "abcdefg..."},
      {"abcdef\x01", dots, "abcdef\\x01"},
      {"abcdefg\x01", dots, "abcdefg..."},
      {"abcde\x01\x01", dots, "abcde..."},
      {"abc\\d\x01", dots, "abc\\\\d\\x01"},
      {"\x1b[A\\q\xff", marks, "?[A\\q?"},
      {"\x1b\x1b\x1b\x1b\x1b\x1b\x1b\x1b\x1b\x1b\x1b", marks, "???????..."},
      {std::string(1000, '\x01'), whole,
       [] {
         std::string all;
         for (int i = 0; i < 1000; ++i)
           all += "\\x01";
         return all;
       }()},
      {"abc", PrintableForm{.longest = 2, .ellipsis = "...", .ellipsisWidth = 3}, ""},
  };
  for (const Case& c : cases)
    EXPECT_EQ(PrintableText(c.text, c.form), c.shown) << c.text.substr(0, 40);
}

}  // namespace
}  // namespace quorvel
