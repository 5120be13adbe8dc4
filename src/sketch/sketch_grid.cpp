#include "sketch/sketch_grid.h"

#include <algorithm>

namespace quorvel {

SketchGrid::SketchGrid(int width, int height)
    : width_(std::max(width, 0)),
      height_(std::max(height, 0)),
      cells_(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_), U' ') {}

void SketchGrid::Put(int row, int col, char32_t glyph) {
  if (row >= 0 && row < height_ && col >= 0 && col < width_)
    cells_[Index(row, col)] = glyph;
}

void SketchGrid::PutText(int row, int col, std::u32string_view text) {
  for (char32_t c : text)
    Put(row, col++, c);
}

std::u32string SketchGrid::Row(int row) const {
  return std::u32string(cells_.begin() + static_cast<std::ptrdiff_t>(Index(row, 0)),
                        cells_.begin() + static_cast<std::ptrdiff_t>(Index(row, 0) + width_));
}

// Only the sketch's own texts come here (PrintableText has made outside texts ASCII but for its
// ellipsis), so a malformed sequence is not expected; its bytes are taken one by one.
std::u32string CodePoints(std::string_view text) {
  std::u32string points;
  for (std::size_t i = 0; i < text.size();) {
    const auto byte = static_cast<unsigned char>(text[i]);
    int length = byte < 0x80                   ? 1
                 : byte >= 0xE0 && byte < 0xF0 ? 3
                 : byte >= 0xC0 && byte < 0xE0 ? 2
                                               : 0;
    if (length == 0 || i + static_cast<std::size_t>(length) > text.size()) {
      points += static_cast<char32_t>(byte);
      ++i;
      continue;
    }
    char32_t c = length == 1 ? byte : length == 2 ? (byte & 0x1F) : (byte & 0x0F);
    for (int k = 1; k < length; ++k)
      c = (c << 6) | (static_cast<unsigned char>(text[i + static_cast<std::size_t>(k)]) & 0x3F);
    points += c;
    i += static_cast<std::size_t>(length);
  }
  return points;
}

}  // namespace quorvel
