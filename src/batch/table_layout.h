#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "batch/batch_command_line.h"
#include "numeric/number_row.h"
#include "numeric/plain_number.h"

namespace quorvel {

// The number of coordinates of a triangle.
inline constexpr std::size_t kCoordinates = 6;

// How the rows of one file are read: their separator, where the six coordinates stand and how
// many fields a row has, all found from the file's first row and the options.
struct TableLayout {
  RowSeparator separator = RowSeparator::kComma;
  bool decimalComma = false;
  std::array<std::size_t, kCoordinates> columns{0, 1, 2, 3, 4, 5};  // positions from 0
  std::size_t width = kCoordinates;  // fields of a row, the passed-through ones included
  bool header = false;               // the first row names the columns
  bool columnsChosen = false;        // by the header or by --columns, not just the first six
};

// The layout from a file's first row with content, or why there is none.
struct LayoutChoice {
  std::optional<TableLayout> layout;
  std::string error;
};
LayoutChoice ChooseLayout(std::string_view firstRow, const BatchOptions& options);

// A field's text read as a plain number, with a decimal comma read as the point the entry field
// takes; `typed` receives the text as it would be typed, for the conversion.
PlainDigits ReadFieldNumber(std::string_view text, bool decimalComma,
                            std::array<char, kEntryLength>& buffer, std::string_view& typed);

// The header row of the output: the names of the input's header, or the coordinates' names
// where it had none, then the results' (with the curve's after them for --curve) and the error
// column's.
std::string OutputHeader(const TableLayout& layout, const std::vector<RowField>& headerFields,
                         const BatchOptions& options, char separator);

}  // namespace quorvel
