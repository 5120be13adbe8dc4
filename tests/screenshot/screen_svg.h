#pragma once

#include <string>
#include <vector>

// Terminal screens as one SVG picture, drawn from their cells. What a font might not have, or
// might draw at another width, is drawn as shapes: the braille cells of the sketch as dots, the
// box-drawing characters as lines, the arrows, the field's fill and the diamonds. Text is laid
// out cell by cell, so any monospace font, or none, keeps the columns.
namespace quorvel {

struct ScreenFrame {
  std::string caption;
  std::vector<std::u32string> rows;  // one glyph a cell; all rows as wide as the first
};

// One frame under the other, each under its caption.
std::string ScreenSvg(const std::vector<ScreenFrame>& frames);

// The cells of a row the terminal harness read, one code point each.
std::u32string CellsOfUtf8(const std::string& text);

}  // namespace quorvel
