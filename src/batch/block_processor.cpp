#include "batch/block_processor.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "base/printable_text.h"
#include "batch/csv_field.h"
#include "batch/curve_fields.h"
#include "batch/plain_value.h"
#include "batch/result_field.h"
#include "solver/circle.h"

namespace quorvel {

namespace {

// A text quoted in a message is cut after this many bytes.
constexpr std::size_t kLongestQuote = 40;

// The text in double quotes, cut after kLongestQuote bytes, shown as outside text is with each
// quote in it after a backslash too, so that a message never carries control characters to a
// terminal and its quotes are its own.
std::string Quoted(std::string_view text) {
  const std::string shown =
      PrintableText(text.substr(0, kLongestQuote), PrintableForm{.longest = std::string::npos});
  std::string quoted = "\"";
  for (const char c : shown) {
    if (c == '"')
      quoted += '\\';
    quoted += c;
  }
  if (text.size() > kLongestQuote)
    quoted += "...";
  quoted += '"';
  return quoted;
}

std::string FieldName(std::size_t position) {
  return "field " + std::to_string(position + 1);
}

}  // namespace

bool IsBlankOrComment(std::string_view line) {
  for (char c : line) {
    if (c != ' ' && c != '\t')
      return c == '#';
  }
  return true;
}

BlockProcessor::BlockProcessor(const TableLayout& layout, const BatchOptions& options,
                               char outputSeparator)
    : layout_(layout),
      places_(options.places),
      skipErrors_(options.skipErrors),
      curve_(options.curve ? std::optional(BatchAxisLabels(options)) : std::nullopt),
      separator_(outputSeparator),
      splitter_(layout.separator),
      sameSeparator_(SeparatorCharacter(layout.separator) == outputSeparator),
      plainRows_(layout, outputSeparator) {}

// Room for the output of a block of rows of the commonest size is made at once.
void BlockProcessor::Process(const LineBlock& block, BlockResult& result) {
  result.output.Clear(2 * (block.data.size() - block.begin));
  result.failures.clear();
  result.lines = 0;
  const char* p = block.data.data() + block.begin;
  const char* const end = block.data.data() + block.data.size();
  auto tooLong = block.tooLong.begin();
  for (std::uint32_t line = 0; p < end; ++line) {
    const auto* lineEnd =
        static_cast<const char*>(std::memchr(p, '\n', static_cast<std::size_t>(end - p)));
    std::string_view row(p, static_cast<std::size_t>(lineEnd - p));
    p = lineEnd + 1;
    if (!row.empty() && row.back() == '\r')
      row.remove_suffix(1);
    ++result.lines;
    const bool overlong = tooLong != block.tooLong.end() && *tooLong == line;
    if (overlong)
      ++tooLong;
    if (overlong || row.size() > kLongestLine)
      AppendFailedRow({}, 0, nullptr, "line longer than 1 MiB", line, result);
    else if (!IsBlankOrComment(row))
      ProcessRow(row, line, result);
  }
}

std::string BlockProcessor::ReadCoordinates(const std::vector<RowField>& fields, std::size_t count,
                                            double* values) {
  std::array<char, kEntryLength> buffer;
  for (std::size_t k = 0; k < kCoordinates; ++k) {
    const std::size_t column = layout_.columns[k];
    if (column >= count)
      return FieldName(column) + " is missing";
    const std::string_view text = fields[column].text;
    std::string_view typed;
    const PlainDigits digits = ReadFieldNumber(text, layout_.decimalComma, buffer, typed);
    if (digits.plain) {
      values[k] = PlainValue(typed, digits);
      continue;
    }
    if (text.empty())
      return FieldName(column) + " is empty";
    std::string_view start;
    if (text.size() > kEntryLength &&
        ReadFieldNumber(text.substr(0, kEntryLength), layout_.decimalComma, buffer, start).plain)
      return FieldName(column) + ": " + Quoted(text) + " has more than " +
             std::to_string(kEntryLength) + " characters";
    std::string reason = FieldName(column) + ": " + Quoted(text) + " is not a plain number";
    if (column == 0 && !layout_.columnsChosen)
      reason += "; to pass a column of names through, choose the coordinates with --columns";
    return reason;
  }
  return {};
}

void BlockProcessor::ProcessRow(std::string_view row, std::uint32_t line, BlockResult& result) {
  double v[kCoordinates];
  if (plainRows_.Read(row, v)) {
    const Triangle points = {Point{v[0], v[1]}, Point{v[2], v[3]}, Point{v[4], v[5]}};
    const CircleSolution solution = SolveCircle(points);
    if (solution.outcome == CircleOutcome::kCircle)
      return AppendCircle(row, nullptr, layout_.width, points, solution, result);
  }
  const std::vector<RowField>& fields = splitter_.Split(row);
  std::size_t count = fields.size();
  // Empty fields after the last column are what a spreadsheet writes for empty cells.
  while (count > layout_.width && fields[count - 1].raw.empty())
    --count;
  if (count > layout_.width)
    return AppendFailedRow(row, layout_.width, &fields,
                           std::to_string(count) + " fields, " +
                               (layout_.header ? "the header has " : "the first row has ") +
                               std::to_string(layout_.width),
                           line, result);
  const std::string reason = ReadCoordinates(fields, count, v);
  if (!reason.empty())
    return AppendFailedRow(row, count, &fields, reason, line, result);
  const Triangle points = {Point{v[0], v[1]}, Point{v[2], v[3]}, Point{v[4], v[5]}};
  const CircleSolution solution = SolveCircle(points);
  if (solution.outcome != CircleOutcome::kCircle)
    return AppendFailedRow(row, count, &fields, "points may all be on same line", line, result);
  AppendCircle(row, &fields, count, points, solution, result);
}

// Without fields, the row is one that the plain row reader read and is copied whole.
void BlockProcessor::AppendCircle(std::string_view row, const std::vector<RowField>* fields,
                                  std::size_t count, const Triangle& points,
                                  const CircleSolution& solution, BlockResult& result) {
  char* out = result.output.Reserve(RowRoom(row));
  if (fields == nullptr) {
    std::memcpy(out, row.data(), row.size());
    out += row.size();
  } else {
    out = WriteFields(row, *fields, count, out);
  }
  out = WriteResult(solution.centerA, out);
  out = WriteResult(solution.centerB, out);
  out = WriteResult(solution.radius, out);
  if (curve_)
    out =
        WriteCurveFields(points, solution, *curve_, places_, layout_.decimalComma, separator_, out);
  if (!skipErrors_)
    *out++ = separator_;
  *out++ = '\n';
  result.output.Commit(out);
}

// Every field quoted with every character doubled, a separator for each field of the width, the
// results, the curve's columns, the error column's separator and the line end.
std::size_t BlockProcessor::RowRoom(std::string_view row) const {
  return 2 * row.size() + 3 * layout_.width + 3 * (kLongestResultField + 1) +
         (curve_ ? kLongestCurveFields : 0) + 2;
}

// A row of plain fields that stands in the output as it stood in the input is copied whole.
char* BlockProcessor::WriteFields(std::string_view row, const std::vector<RowField>& fields,
                                  std::size_t count, char* out) const {
  if (sameSeparator_ && splitter_.plain() && count == layout_.width && fields.size() == count) {
    std::memcpy(out, row.data(), row.size());
    return out + row.size();
  }
  for (std::size_t i = 0; i < layout_.width; ++i) {
    if (i > 0)
      *out++ = separator_;
    if (i < count)
      out = WritePassedField(fields[i], separator_, out);
  }
  return out;
}

char* BlockProcessor::WriteResult(double x, char* out) const {
  *out++ = separator_;
  char* end = WriteResultField(x, places_, out);
  if (layout_.decimalComma)
    std::replace(out, end, '.', ',');
  return end;
}

void BlockProcessor::AppendFailedRow(std::string_view row, std::size_t count,
                                     const std::vector<RowField>* fields, const std::string& reason,
                                     std::uint32_t line, BlockResult& result) {
  result.failures.push_back({line, reason});
  if (skipErrors_)
    return;
  char* out = result.output.Reserve(RowRoom(row) + CsvFieldRoom(reason.size()));
  if (fields != nullptr) {
    out = WriteFields(row, *fields, count, out);
  } else {
    out = std::fill_n(out, layout_.width - 1, separator_);
  }
  out = std::fill_n(out, 4 + (curve_ ? kCurveColumns : 0), separator_);
  out = WriteCsvText(reason, separator_, out);
  *out++ = '\n';
  result.output.Commit(out);
}

}  // namespace quorvel
