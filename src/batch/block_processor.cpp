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
                               const OutputForm& form)
    : layout_(layout),
      places_(options.places),
      skipErrors_(options.skipErrors),
      curve_(options.curve ? std::optional(BatchAxisLabels(layout.xyNames)) : std::nullopt),
      separator_(form.separator),
      crLf_(form.crLf),
      decimalCommaOut_(form.decimalComma),
      quoteResults_(form.decimalComma && form.separator == ','),
      results_(ResultColumnNames(layout.xyNames).size() + (curve_ ? kCurveColumns : 0)),
      splitter_(layout.separator),
      records_(layout.separator),
      sameSeparator_(SeparatorCharacter(layout.separator) == form.separator),
      plainRows_(layout, form.separator) {
  // The end of a row with a circle: the empty error column's separator and the line end.
  char* end = rowEnd_.data();
  if (!skipErrors_)
    *end++ = separator_;
  end = WriteLineEnd(end);
  rowEndLength_ = static_cast<std::size_t>(end - rowEnd_.data());
}

// Room for the output of a block of rows of the commonest size is made at once. A row of the
// commonest form holds no quote, and is a record of one line read in one pass; only a row that
// holds a quote is looked at for where its record ends.
template <bool kKeepResumes>
[[gnu::always_inline]] inline void BlockProcessor::ProcessRecords(const LineBlock& block,
                                                                  BlockResult& result) {
  result.output.Clear(2 * (block.data.size() - block.begin));
  result.failures.clear();
  result.lines = 0;
  result.openRecord.reset();
  result.resumes.clear();
  const char* const start = block.data.data() + block.begin;
  const char* const end = block.data.data() + block.data.size();
  const char* p = start;
  auto tooLong = block.tooLong.begin();
  for (std::uint32_t line = 0; p < end;) {
    if constexpr (kKeepResumes)
      result.resumes.push_back({static_cast<std::uint32_t>(p - start),
                                static_cast<std::uint32_t>(result.output.View().size()),
                                static_cast<std::uint32_t>(result.failures.size()), line});
    const auto* lineEnd =
        static_cast<const char*>(std::memchr(p, '\n', static_cast<std::size_t>(end - p)));
    std::string_view row(p, static_cast<std::size_t>(lineEnd - p));
    if (!row.empty() && row.back() == '\r')
      row.remove_suffix(1);
    const bool overlong = tooLong != block.tooLong.end() && *tooLong == line;
    if (overlong)
      ++tooLong;
    std::uint32_t lines = 1;
    if (overlong || row.size() > kLongestLine) {
      AppendFailedRow({}, 0, nullptr, "line longer than 1 MiB", line, result);
    } else if (IsBlankOrComment(row) || AppendPlainCircle(row, result)) {
      // No row, or a row of the commonest form, which holds no quote.
    } else if (std::memchr(row.data(), '"', row.size()) == nullptr) {
      ProcessRow(row, line, result);
    } else {
      const RecordEnds::End record = records_.Find(p, end, kLongestLine);
      const char* openQuote = nullptr;
      if (record.kind == RecordEnds::Kind::kEnds) {
        lines += static_cast<std::uint32_t>(std::count(p, record.lineEnd, '\n'));
        // A line too long to be kept in the middle of the record: the quote was open past 1 MiB.
        if (lines > 1 && tooLong != block.tooLong.end() && *tooLong < line + lines) {
          lines = 1;
          openQuote = "a quote opened here is not closed within 1 MiB";
        } else {
          lineEnd = record.lineEnd;
          row = std::string_view(p, static_cast<std::size_t>(lineEnd - p));
          if (!row.empty() && row.back() == '\r')
            row.remove_suffix(1);
        }
      } else if (record.kind == RecordEnds::Kind::kOpen && !block.last &&
                 tooLong == block.tooLong.end()) {
        result.openRecord = static_cast<std::size_t>(p - block.data.data());
        return;
      } else {
        // Open to the end of the file, or up to a line too long to be kept.
        openQuote = record.kind == RecordEnds::Kind::kOpen && tooLong == block.tooLong.end()
                        ? "a quote opened here is never closed"
                        : "a quote opened here is not closed within 1 MiB";
      }
      ProcessRow(row, line, result, openQuote);
    }
    for (; lines > 1 && tooLong != block.tooLong.end() && *tooLong < line + lines;)
      ++tooLong;
    line += lines;
    result.lines += lines;
    p = lineEnd + 1;
  }
}

void BlockProcessor::Process(const LineBlock& block, BlockResult& result) {
  ProcessRecords<false>(block, result);
}

void BlockProcessor::ProcessKeepingResumes(const LineBlock& block, BlockResult& result) {
  ProcessRecords<true>(block, result);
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
    if (!layout_.decimalComma && layout_.separator != RowSeparator::kComma &&
        ReadFieldNumber(text, true, buffer, start).plain)
      reason += "; to read decimal commas, use --decimal-comma";
    else if (column == 0 && !layout_.columnsChosen)
      reason += "; to pass a column of names through, choose the coordinates with --columns";
    return reason;
  }
  return {};
}

bool BlockProcessor::AppendPlainCircle(std::string_view row, BlockResult& result) {
  double v[kCoordinates];
  if (!plainRows_.Read(row, v))
    return false;
  const Triangle points = {Point{v[0], v[1]}, Point{v[2], v[3]}, Point{v[4], v[5]}};
  const CircleSolution solution = SolveCircle(points);
  if (solution.outcome != CircleOutcome::kCircle)
    return false;
  AppendCircle(row, nullptr, layout_.width, points, solution, result);
  return true;
}

void BlockProcessor::ProcessRow(std::string_view row, std::uint32_t line, BlockResult& result,
                                const char* openQuote) {
  double v[kCoordinates];
  const std::vector<RowField>& fields = splitter_.Split(row);
  std::size_t count = fields.size();
  // Empty fields after the last column are what a spreadsheet writes for empty cells.
  while (count > layout_.width && fields[count - 1].raw.empty())
    --count;
  if (openQuote != nullptr)
    return AppendFailedRow(row, std::min(count, layout_.width), &fields,
                           FieldName(fields.size() - 1) + ": " + openQuote, line, result);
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

// The results in the order of ResultColumnNames, each after a separator. Most are written with
// a point, unquoted: that way costs nothing beside the digits, and is the caller's to take.
char* BlockProcessor::WriteResults(const CircleSolution& solution, char* out) const {
  for (const double x : {solution.centerA, solution.centerB, solution.radius})
    out = WriteResultCell(x, places_, decimalCommaOut_, quoteResults_, separator_, out);
  return out;
}

char* BlockProcessor::WriteLineEnd(char* out) const {
  if (crLf_)
    *out++ = '\r';
  *out++ = '\n';
  return out;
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
  if (decimalCommaOut_) {
    out = WriteResults(solution, out);
  } else {
    *out++ = separator_;
    out = WriteResultField(solution.centerA, places_, out);
    *out++ = separator_;
    out = WriteResultField(solution.centerB, places_, out);
    *out++ = separator_;
    out = WriteResultField(solution.radius, places_, out);
  }
  if (curve_)
    out = WriteCurveFields(points, solution, *curve_, places_, decimalCommaOut_, quoteResults_,
                           separator_, out);
  std::memcpy(out, rowEnd_.data(), rowEnd_.size());
  out += rowEndLength_;
  result.output.Commit(out);
}

// Every field quoted with every character doubled, a separator for each field of the width, the
// results and the curve's columns (quoted, when they must be), the error column's separator and
// the line end.
std::size_t BlockProcessor::RowRoom(std::string_view row) const {
  return 2 * row.size() + 3 * layout_.width + results_ * (kLongestResultField + 3) + rowEnd_.size();
}

// A row of plain fields that stands in the output as it stood in the input is copied whole,
// unless it holds a CR, which only quotes keep from ending a row.
char* BlockProcessor::WriteFields(std::string_view row, const std::vector<RowField>& fields,
                                  std::size_t count, char* out) const {
  if (layout_.order.empty() && sameSeparator_ && splitter_.plain() && count == layout_.width &&
      fields.size() == count && std::memchr(row.data(), '\r', row.size()) == nullptr) {
    std::memcpy(out, row.data(), row.size());
    return out + row.size();
  }
  for (std::size_t i = 0; i < layout_.width; ++i) {
    if (i > 0)
      *out++ = separator_;
    const std::size_t field = layout_.order.empty() ? i : layout_.order[i];
    if (field < count)
      out = WritePassedField(fields[field], separator_, out);
  }
  return out;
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
  out = std::fill_n(out, results_ + 1, separator_);
  out = WriteCsvText(reason, separator_, out);
  out = WriteLineEnd(out);
  result.output.Commit(out);
}

}  // namespace quorvel
