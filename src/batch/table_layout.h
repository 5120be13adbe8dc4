#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "batch/batch_command_line.h"
#include "batch/output_form.h"
#include "numeric/number_row.h"
#include "numeric/plain_number.h"

namespace quorvel {

// The number of coordinates of a triangle.
inline constexpr std::size_t kCoordinates = 6;

// How the rows of one file are read: their separator, where the six coordinates stand and how
// many fields a row has, all found from the file's first rows and the options.
struct TableLayout {
  RowSeparator separator = RowSeparator::kComma;
  bool decimalComma = false;
  std::array<std::size_t, kCoordinates> columns{0, 1, 2, 3, 4, 5};  // positions from 0
  std::size_t width = kCoordinates;  // fields of a row, the passed-through ones included
  bool header = false;               // the first row names the columns
  bool columnsChosen = false;        // by the header or by --columns, not just the first six
  bool xyNames = false;              // the coordinates are called X and Y, else N and E
  // For a file whose header names the columns of the table in another order: the field of its
  // rows that each column of the table takes. Empty when they stand in the table's order.
  std::vector<std::size_t> order;
};

// The layout from a file's first row with content, separated by `separator`, or why there is
// none. When that row is a header, the rows of data are to be read by its names.
struct LayoutChoice {
  std::optional<TableLayout> layout;
  std::string error;
};
LayoutChoice ChooseLayout(std::string_view firstRow, RowSeparator separator,
                          const BatchOptions& options);

// Whether two column names are the same, in any case of ASCII letters.
bool SameName(std::string_view a, std::string_view b);

// What every layout starts from: the separator, and the options' decimal comma and labels.
TableLayout OptionsLayout(RowSeparator separator, const BatchOptions& options);

// The layout of a file whose first row with content cannot be read (longer than a line may be,
// or a quote in it never closed): the options' layout, with the columns --columns gives by
// position, else the first six; names cannot be found there, and are refused.
LayoutChoice LayoutWithoutFirstRow(RowSeparator separator, const BatchOptions& options);

// Reads the numbers of the file with a decimal comma when the options leave it open, the
// separator is a semicolon or a Tab and the coordinates of its first row of data that hold a
// mark each hold one comma and no point, as a spreadsheet's import guesses it.
void GuessDecimalComma(std::string_view firstDataRow, const BatchOptions& options,
                       TableLayout& layout);

// A field's text read as a plain number, with a decimal comma read as the point the entry field
// takes; `typed` receives the text as it would be typed, for the conversion.
PlainDigits ReadFieldNumber(std::string_view text, bool decimalComma,
                            std::array<char, kEntryLength>& buffer, std::string_view& typed);

// The names of the columns of results, in order, after the input's columns.
std::vector<std::string_view> ResultColumnNames(bool xyNames);

// The header row of the output, with its line end: the names of the input's header, or the
// coordinates' names where it had none, then the results' (with the curve's after them for
// --curve) and the error column's.
std::string OutputHeader(const TableLayout& layout, const std::vector<RowField>& headerFields,
                         const BatchOptions& options, const OutputForm& form);

}  // namespace quorvel
