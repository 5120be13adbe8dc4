/*
 * Works out how one input file is read and builds the header of the output. ChooseLayout splits
 * the first row, decides whether it is a header, then places the six coordinates by the options
 * or, failing those, by the header's names. LayoutWithoutFirstRow does the same with no row to
 * look at. Both start from OptionsLayout and return either a layout or an error text.
 * GuessDecimalComma then refines a chosen layout from the first row of data, and OutputHeader
 * turns the finished layout into text.
 */
#include "batch/table_layout.h"

#include <algorithm>
#include <cctype>
#include <cstring>

#include "base/printable_text.h"
#include "batch/csv_field.h"
#include "batch/curve_fields.h"

namespace quorvel {

namespace {

using Names = std::array<std::string_view, kCoordinates>;

// Both sets list the coordinates in the order of TableLayout::columns, so one index k serves the
// name and its column.
constexpr Names kNeNames = {"n1", "e1", "n2", "e2", "n3", "e3"};
constexpr Names kXyNames = {"x1", "y1", "x2", "y2", "x3", "y3"};

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

// The position of the first field of that name from `from` on, in any case.
std::optional<std::size_t> Find(const std::vector<RowField>& header, std::string_view name,
                                std::size_t from = 0) {
  // Starting at `from` lets callers detect a duplicate by searching again just after the first
  // match.
  for (std::size_t i = from; i < header.size(); ++i) {
    if (SameName(header[i].text, name))
      return i;
  }
  return std::nullopt;
}

// At most five digits, so the value stays within 99999 and std::stoi cannot overflow; a longer run
// of digits is taken as a column name.
bool IsPosition(std::string_view text) {
  return !text.empty() && text.size() < 6 &&
         std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// The fields that a row's numbers may stand in, in that many fields.
std::string Fields(std::size_t count, bool header) {
  return header ? "the header has " + std::to_string(count) + " columns"
                : "the first row has " + std::to_string(count) + " fields";
}

// The columns --columns names: positions from 1 within the first row, or names of the header;
// each column once. Without `fields`, the first row could not be read, and only positions choose.
std::string ColumnsByOption(const std::vector<RowField>* fields, const BatchOptions& options,
                            TableLayout& layout) {
  for (std::size_t k = 0; k < kCoordinates; ++k) {
    // Six entries are read here, so a non-empty options.columns must hold at least kCoordinates of
    // them.
    const std::string& column = options.columns[k];
    if (IsPosition(column)) {
      const std::size_t position = static_cast<std::size_t>(std::stoi(column));
      if (position == 0)
        return "--columns counts the columns from 1, not from 0";
      if (fields && position > fields->size())
        return "--columns names column " + std::to_string(position) + ", but " +
               Fields(fields->size(), layout.header);
      // Stored from 0: "3" on the command line becomes index 2.
      layout.columns[k] = position - 1;
    } else if (!fields) {
      return "--columns names the column '" + PrintableText(column) +
             "', but the first row, too long or with a quote never closed, names none; give "
             "positions instead";
    } else if (!layout.header) {
      return "--columns names the column '" + PrintableText(column) +
             "', but the first row is no header (it holds a number); give positions instead";
    } else if (const auto position = Find(*fields, column)) {
      if (Find(*fields, column, *position + 1))
        return "the header names the column '" + PrintableText(column) + "' twice";
      layout.columns[k] = *position;
    } else {
      return "the header has no column '" + PrintableText(column) + "'";
    }
    // Compares resolved positions, not the texts, so "1" and the name of the first column count as
    // the same column.
    for (std::size_t j = 0; j < k; ++j) {
      if (layout.columns[j] == layout.columns[k])
        return "--columns names column " + std::to_string(layout.columns[k] + 1) + " twice, as '" +
               PrintableText(options.columns[j]) + "' and as '" + PrintableText(column) + "'";
    }
  }
  layout.columnsChosen = true;
  return {};
}

// The columns the header names, by the names of either label set, each once; the first six when
// it names none of them. The set found names the results too.
std::string ColumnsByHeader(const std::vector<RowField>& fields, const BatchOptions& options,
                            TableLayout& layout) {
  // The label set the options prefer is tried first. The other one is looked at only when the
  // header has no name at all from the first, so a single stray "n1" beside a full x1 to y3 is an
  // error when N and E are preferred.
  for (const Names* names :
       {options.xyNames ? &kXyNames : &kNeNames, options.xyNames ? &kNeNames : &kXyNames}) {
    std::array<std::optional<std::size_t>, kCoordinates> found;
    std::size_t count = 0;
    for (std::size_t k = 0; k < kCoordinates; ++k) {
      found[k] = Find(fields, (*names)[k]);
      count += found[k] ? 1 : 0;
    }
    if (count == 0)
      continue;
    for (std::size_t k = 0; k < kCoordinates; ++k) {
      const std::string name((*names)[k]);
      if (!found[k])
        return "the header names " + std::string((*names)[0]) + " to " + std::string((*names)[5]) +
               " but not " + name + "; choose the columns with --columns";
      // found[k] is the first match, so a hit beyond it means that the name is ambiguous.
      if (Find(fields, name, *found[k] + 1))
        return "the header names " + name + " twice; choose the columns with --columns";
      layout.columns[k] = *found[k];
    }
    layout.columnsChosen = true;
    // The header's own labels override the option's from here on.
    layout.xyNames = names == &kXyNames;
    return {};
  }
  // No coordinate name was found: the default columns 0 to 5 stay, and columnsChosen stays false.
  return {};
}

// Whether the text is a number as the file's numbers may be written: with a point, or with a
// decimal comma where the options ask for one or leave it to be guessed.
bool ReadsAsNumber(std::string_view text, RowSeparator separator, const BatchOptions& options) {
  std::array<char, kEntryLength> buffer;
  std::string_view typed;
  if (options.decimalComma)
    return ReadFieldNumber(text, true, buffer, typed).plain;
  // With commas between the fields, a decimal comma is never guessed, only taken when the options
  // ask for it.
  return ReadFieldNumber(text, false, buffer, typed).plain ||
         (!options.decimalPoint && separator != RowSeparator::kComma &&
          ReadFieldNumber(text, true, buffer, typed).plain);
}

}  // namespace

// With a decimal comma, `typed` points into `buffer`, so the buffer must outlive it: "12,5" is
// copied there as "12.5". When the text is too long or holds a point, `typed` keeps the original
// text and the digits are default ones.
PlainDigits ReadFieldNumber(std::string_view text, bool decimalComma,
                            std::array<char, kEntryLength>& buffer, std::string_view& typed) {
  typed = text;
  if (!decimalComma)
    return ReadPlainDigits(text);
  // A point has no place in a number written with a decimal comma.
  if (text.size() > buffer.size() || text.find('.') != std::string_view::npos)
    return PlainDigits{};
  std::transform(text.begin(), text.end(), buffer.begin(),
                 [](char c) { return c == ',' ? '.' : c; });
  typed = std::string_view(buffer.data(), text.size());
  return ReadPlainDigits(typed);
}

TableLayout OptionsLayout(RowSeparator separator, const BatchOptions& options) {
  TableLayout layout;
  layout.decimalComma = options.decimalComma;
  layout.separator = separator;
  layout.xyNames = options.xyNames;
  return layout;
}

LayoutChoice LayoutWithoutFirstRow(RowSeparator separator, const BatchOptions& options) {
  TableLayout layout = OptionsLayout(separator, options);
  if (!options.columns.empty()) {
    std::string error = ColumnsByOption(nullptr, options, layout);
    if (!error.empty())
      return {std::nullopt, std::move(error)};
    // Data rows must reach the furthest column chosen: position 9 is index 8 and gives a width of
    // 9, while smaller positions leave the width at 6.
    layout.width =
        std::max(kCoordinates, *std::max_element(layout.columns.begin(), layout.columns.end()) + 1);
  }
  return {layout, {}};
}

bool SameName(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           // std::tolower is undefined for negative values, which a plain char above 127 may have,
           // hence the casts.
           return std::tolower(static_cast<unsigned char>(x)) ==
                  std::tolower(static_cast<unsigned char>(y));
         });
}

LayoutChoice ChooseLayout(std::string_view firstRow, RowSeparator separator,
                          const BatchOptions& options) {
  TableLayout layout = OptionsLayout(separator, options);
  RowSplitter splitter(layout.separator);
  const std::vector<RowField>& fields = splitter.Split(firstRow);
  // One number anywhere in the row makes it data. This must be settled before the columns are
  // placed, since names in --columns are accepted only with a header.
  layout.header = std::none_of(fields.begin(), fields.end(), [&](const RowField& field) {
    return ReadsAsNumber(field.text, separator, options);
  });
  std::string error;
  if (!options.columns.empty())
    error = ColumnsByOption(&fields, options, layout);
  else if (layout.header)
    error = ColumnsByHeader(fields, options, layout);
  if (!error.empty())
    return {std::nullopt, error};
  // A first row of 4 fields with the default columns still gives a width of 6, since index 5 must
  // exist.
  layout.width =
      std::max(fields.size(), *std::max_element(layout.columns.begin(), layout.columns.end()) + 1);
  return {layout, {}};
}

void GuessDecimalComma(std::string_view firstDataRow, const BatchOptions& options,
                       TableLayout& layout) {
  if (options.decimalComma || options.decimalPoint ||
      (layout.separator != RowSeparator::kSemicolon && layout.separator != RowSeparator::kTab))
    return;
  RowSplitter splitter(layout.separator);
  const std::vector<RowField>& fields = splitter.Split(firstDataRow);
  bool marked = false;
  for (const std::size_t column : layout.columns) {
    // A short row simply offers no evidence for its absent columns.
    if (column >= fields.size())
      continue;
    const std::string_view text = fields[column].text;
    const auto commas = std::count(text.begin(), text.end(), ',');
    const auto points = std::count(text.begin(), text.end(), '.');
    if (commas + points == 0)
      continue;
    // One contrary coordinate ends the guess and leaves decimalComma false: "1.234,5" has two
    // marks, "1.5" a point.
    if (commas != 1 || points != 0)
      return;
    marked = true;
  }
  // Whole numbers alone prove nothing: "1;2;3;4;5;6" leaves this false, while "1,5;2;3;4;5;6" sets
  // it.
  layout.decimalComma = marked;
}

std::vector<std::string_view> ResultColumnNames(bool xyNames) {
  return {xyNames ? "center_x" : "center_n", xyNames ? "center_y" : "center_e", "radius"};
}

std::string OutputHeader(const TableLayout& layout, const std::vector<RowField>& headerFields,
                         const BatchOptions& options, const OutputForm& form) {
  const Names& names = layout.xyNames ? kXyNames : kNeNames;
  const char separator = form.separator;
  std::string header(form.byteOrderMark ? kByteOrderMark : "");
  // A separator is written for every column up to the width, named or not, so that the result
  // names line up with their values.
  for (std::size_t i = 0; i < layout.width; ++i) {
    if (i > 0)
      header += separator;
    if (layout.header) {
      if (i < headerFields.size()) {
        // The field is sized for the worst case, written in place, then cut to the end that
        // WritePassedField returns.
        std::string field(CsvFieldRoom(headerFields[i].raw.size()), '\0');
        field.resize(static_cast<std::size_t>(
            WritePassedField(headerFields[i], separator, field.data()) - field.data()));
        header += field;
      }
    } else {
      // Without an input header, only coordinate columns get names. With columns 3 to 8 chosen of
      // 8, the header begins with two empty names, then n1 or x1.
      const auto* k = std::find(layout.columns.begin(), layout.columns.end(), i);
      if (k != layout.columns.end())
        header += names[static_cast<std::size_t>(k - layout.columns.begin())];
    }
  }
  for (std::string_view name : ResultColumnNames(layout.xyNames)) {
    header += separator;
    header += name;
  }
  if (options.curve)
    header += CurveHeader(BatchAxisLabels(layout.xyNames), separator);
  // The error column exists only when rows with errors are kept in the output.
  if (!options.skipErrors) {
    header += separator;
    header += "error";
  }
  header += form.crLf ? "\r\n" : "\n";
  return header;
}

}  // namespace quorvel
