#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace quorvel {

// A rectangle of terminal cells, one Unicode code point each, every one a single column wide.
// Rows and columns are 0-based.
class SketchGrid {
 public:
  SketchGrid(int width, int height);

  int width() const { return width_; }
  int height() const { return height_; }
  char32_t At(int row, int col) const { return cells_[Index(row, col)]; }
  // Writes one cell; a cell outside the grid is left alone.
  void Put(int row, int col, char32_t glyph);
  // Writes text from the column on, one cell per code point, cut at the right edge.
  void PutText(int row, int col, std::u32string_view text);
  std::u32string Row(int row) const;

 private:
  std::size_t Index(int row, int col) const {
    return static_cast<std::size_t>(row) * static_cast<std::size_t>(width_) +
           static_cast<std::size_t>(col);
  }

  int width_;
  int height_;
  std::vector<char32_t> cells_;
};

// The code points of an ASCII or UTF-8 text.
std::u32string CodePoints(std::string_view text);

}  // namespace quorvel
