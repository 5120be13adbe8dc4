#pragma once

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "console/screen.h"

namespace quorvel {

// Code page 437 bytes as UTF-8 text, each byte as its glyph (4 as the diamond, 205 as the double
// line, 254 as the black square).
std::string GlyphText(std::string_view bytes);

// One screen row as a line of a picture: its 80 glyphs followed by "|", which shows where the row
// ends even when it ends in blanks.
std::string RowPicture(const Screen& screen, int row);

// Rows first to last of the screen as a picture: one line per row, each ending in "|\n".
std::string ScreenPicture(const Screen& screen, int firstRow = 1, int lastRow = Screen::kRows);

// The screen as a raw string literal to paste into a test as its expected picture.
std::string PictureLiteral(const Screen& screen, int firstRow = 1, int lastRow = Screen::kRows);

// The rows of a terminal of `terminalRows` rows, as RowPicture lines, that shows the screen.
std::vector<std::string> TerminalRows(const Screen& screen, int terminalRows);

// Compares rows from firstRow on with a picture: lines of 80 glyphs each ending in "|", one per
// row, as many rows as the picture has lines. A leading newline (as after R"( ) is ignored, so is
// one trailing newline. The screen must show the picture both on an 80x25 terminal and on an
// 80x24 one. On failure it names the first row that differs, expected against actual, and prints
// the actual rows as a literal to paste from.
::testing::AssertionResult ShowsPicture(const Screen& screen, std::string_view picture,
                                        int firstRow = 1);

}  // namespace quorvel
