/*
 * Turns label and value pairs into padded rows of code points. One pass measures both layouts; two
 * columns are used only for two or more elements whose full column widths fit, else each element
 * gets its own row.
 */
#include "sketch/element_rows.h"

#include <algorithm>
#include <cstddef>

#include "sketch/sketch_grid.h"

namespace quorvel {
namespace {

constexpr std::size_t kColumnGap = 2;

struct Cell {
  std::u32string label;
  std::u32string value;
};

// The label padded to the column's longest, a blank, then the value.
struct Column {
  std::size_t labelWidth = 0;
  std::size_t valueWidth = 0;
  std::size_t width = 0;

  // Every cell of the column must be added before Text is called, as the resize there would cut a
  // label longer than labelWidth.
  void Add(const Cell& cell) {
    labelWidth = std::max(labelWidth, cell.label.size());
    valueWidth = std::max(valueWidth, cell.value.size());
    width = labelWidth + 1 + valueWidth;
  }
  std::u32string Text(const Cell& cell) const {
    std::u32string text = cell.label;
    text.resize(labelWidth + 1, U' ');
    return text + cell.value;
  }
};

}  // namespace

std::vector<std::u32string> ElementRows(const std::vector<SketchElement>& elements, int width) {
  std::vector<std::u32string> rows;
  if (width < 1 || elements.empty())
    return rows;
  const auto cells = static_cast<std::size_t>(width);
  std::vector<Cell> texts;
  for (const SketchElement& element : elements)
    texts.push_back({CodePoints(element.label), CodePoints(element.value)});

  Column left, right, single;
  for (std::size_t i = 0; i < texts.size(); ++i) {
    (i % 2 == 0 ? left : right).Add(texts[i]);
    single.Add(texts[i]);
  }
  std::size_t rightStart = std::max(left.width + kColumnGap, cells / 2);
  // With 36 cells, left 12 and right 20 wide, the middle start 18 would end at 38, so the start
  // moves to 14 and the row ends at 34.
  if (rightStart + right.width > cells)
    rightStart = left.width + kColumnGap;
  if (texts.size() > 1 && rightStart + right.width <= cells) {
    for (std::size_t i = 0; i < texts.size(); i += 2) {
      std::u32string row = left.Text(texts[i]);
      // An odd count leaves the last left cell alone, without padding.
      if (i + 1 < texts.size()) {
        row.resize(rightStart, U' ');
        row += right.Text(texts[i + 1]);
      }
      rows.push_back(row);
    }
    return rows;
  }
  for (const Cell& cell : texts)
    rows.push_back(single.Text(cell).substr(0, cells));
  return rows;
}

}  // namespace quorvel
