#include "batch/table_layout.h"

#include <algorithm>
#include <cstring>

#include "base/printable_text.h"
#include "batch/csv_field.h"
#include "batch/curve_fields.h"

namespace quorvel {

namespace {

using Names = std::array<std::string_view, kCoordinates>;

constexpr Names kNeNames = {"n1", "e1", "n2", "e2", "n3", "e3"};
constexpr Names kXyNames = {"x1", "y1", "x2", "y2", "x3", "y3"};

bool SameName(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) ==
                  std::tolower(static_cast<unsigned char>(y));
         });
}

// The position of the first field of that name, in any case.
std::optional<std::size_t> Find(const std::vector<RowField>& header, std::string_view name) {
  for (std::size_t i = 0; i < header.size(); ++i) {
    if (SameName(header[i].text, name))
      return i;
  }
  return std::nullopt;
}

bool IsPosition(std::string_view text) {
  return !text.empty() && text.size() < 6 &&
         std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// The columns --columns names: positions from 1, or names of the header.
std::string ColumnsByOption(const std::vector<RowField>& fields, const BatchOptions& options,
                            TableLayout& layout) {
  for (std::size_t k = 0; k < kCoordinates; ++k) {
    const std::string& column = options.columns[k];
    if (IsPosition(column)) {
      const std::size_t position = static_cast<std::size_t>(std::stoi(column));
      if (position == 0)
        return "--columns counts the columns from 1, not from 0";
      layout.columns[k] = position - 1;
    } else if (!layout.header) {
      return "--columns names the column '" + PrintableText(column) +
             "', but the first row is no header (it holds a number); give positions instead";
    } else if (const auto position = Find(fields, column)) {
      layout.columns[k] = *position;
    } else {
      return "the header has no column '" + PrintableText(column) + "'";
    }
  }
  layout.columnsChosen = true;
  return {};
}

// The columns the header names, by the names of either label set; the first six when it names
// none of them.
std::string ColumnsByHeader(const std::vector<RowField>& fields, const BatchOptions& options,
                            TableLayout& layout) {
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
      if (!found[k])
        return "the header names " + std::string((*names)[0]) + " to " + std::string((*names)[5]) +
               " but not " + std::string((*names)[k]) + "; choose the columns with --columns";
      layout.columns[k] = *found[k];
    }
    layout.columnsChosen = true;
    return {};
  }
  return {};
}

}  // namespace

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

LayoutChoice ChooseLayout(std::string_view firstRow, const BatchOptions& options) {
  TableLayout layout;
  layout.decimalComma = options.decimalComma;
  layout.separator = options.separator.value_or(FindRowSeparator(firstRow, options.decimalComma));
  RowSplitter splitter(layout.separator);
  const std::vector<RowField>& fields = splitter.Split(firstRow);
  std::array<char, kEntryLength> buffer;
  std::string_view typed;
  layout.header = std::none_of(fields.begin(), fields.end(), [&](const RowField& field) {
    return ReadFieldNumber(field.text, options.decimalComma, buffer, typed).plain;
  });
  std::string error;
  if (!options.columns.empty())
    error = ColumnsByOption(fields, options, layout);
  else if (layout.header)
    error = ColumnsByHeader(fields, options, layout);
  if (!error.empty())
    return {std::nullopt, error};
  layout.width =
      std::max(fields.size(), *std::max_element(layout.columns.begin(), layout.columns.end()) + 1);
  return {layout, {}};
}

std::string OutputHeader(const TableLayout& layout, const std::vector<RowField>& headerFields,
                         const BatchOptions& options, char separator) {
  const Names& names = options.xyNames ? kXyNames : kNeNames;
  std::string header;
  for (std::size_t i = 0; i < layout.width; ++i) {
    if (i > 0)
      header += separator;
    if (layout.header) {
      if (i < headerFields.size()) {
        std::string field(CsvFieldRoom(headerFields[i].raw.size()), '\0');
        field.resize(static_cast<std::size_t>(
            WritePassedField(headerFields[i], separator, field.data()) - field.data()));
        header += field;
      }
    } else {
      const auto* k = std::find(layout.columns.begin(), layout.columns.end(), i);
      if (k != layout.columns.end())
        header += names[static_cast<std::size_t>(k - layout.columns.begin())];
    }
  }
  for (std::string_view name : {options.xyNames ? "center_x" : "center_n",
                                options.xyNames ? "center_y" : "center_e", "radius"}) {
    header += separator;
    header += name;
  }
  if (options.curve)
    header += CurveHeader(BatchAxisLabels(options), separator);
  if (!options.skipErrors) {
    header += separator;
    header += "error";
  }
  header += '\n';
  return header;
}

}  // namespace quorvel
