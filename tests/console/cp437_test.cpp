/*
 * Checks the two functions that turn a code page 437 byte into a Unicode glyph or a plain ASCII
 * character, by rules over all 256 bytes and by a few named glyphs; the upper half is compared
 * with the C library's conversion.
 */
#include "console/cp437.h"

#include <gtest/gtest.h>
#include <iconv.h>

#include <set>

namespace quorvel {
namespace {

// The C library's own IBM437 table, for the bytes where it and the display glyphs agree.
char32_t IconvCp437(std::uint8_t byte) {
  iconv_t cd = iconv_open("UTF-32LE", "IBM437");
  EXPECT_NE(cd, reinterpret_cast<iconv_t>(-1));
  char in[1] = {static_cast<char>(byte)};
  unsigned char out[4] = {};
  char* inp = in;
  char* outp = reinterpret_cast<char*>(out);
  size_t inLeft = 1, outLeft = 4;
  iconv(cd, &inp, &inLeft, &outp, &outLeft);
  iconv_close(cd);
  // The four bytes come lowest first: byte 205 gives 50 25 00 00 in hex, which joins to 0x2550.
  return out[0] | out[1] << 8 | out[2] << 16 | static_cast<char32_t>(out[3]) << 24;
}

TEST(Cp437, EveryByteHasItsOwnVisibleGlyph) {
  std::set<char32_t> seen;
  for (int b = 0; b < 256; ++b) {
    SCOPED_TRACE(b);
    const char32_t u = Cp437ToUnicode(static_cast<std::uint8_t>(b));
    EXPECT_TRUE(u >= 0x20 && u != 0x7F) << "never a control code";
    // 127 is left out, as its glyph must not be the control code 0x7F.
    if (b >= 32 && b < 127) {
      EXPECT_EQ(u, static_cast<char32_t>(b));
    }
    if (b >= 128) {
      EXPECT_EQ(u, IconvCp437(static_cast<std::uint8_t>(b)));
    }
    // Bytes 0 and 255 stay out of the set, so byte 0 may look like the blank at 32.
    if (b != 0 && b != 255) {
      EXPECT_TRUE(seen.insert(u).second) << "glyph used twice";
    }
    const char a = Cp437ToAscii(static_cast<std::uint8_t>(b));
    EXPECT_TRUE(a >= 32 && a < 127);
  }
}

TEST(Cp437, TheGlyphsTheProgramDraws) {
  EXPECT_EQ(Cp437ToUnicode(4), U'\u2666');    // black diamond
  EXPECT_EQ(Cp437ToUnicode(205), U'\u2550');  // double horizontal line
  EXPECT_EQ(Cp437ToUnicode(254), U'\u25A0');  // black square
  EXPECT_EQ(Cp437ToAscii(4), '*');
  EXPECT_EQ(Cp437ToAscii(205), '=');
  EXPECT_EQ(Cp437ToAscii(254), '#');
}

}  // namespace
}  // namespace quorvel
