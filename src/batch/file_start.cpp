#include "batch/file_start.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <string_view>
#include <utility>

#include "batch/block_processor.h"
#include "batch/record_end.h"

namespace quorvel {

namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

std::uint32_t LineEnds(const char* from, const char* to) {
  return static_cast<std::uint32_t>(std::count(from, to, '\n'));
}

// True when one of the lines from `first` to `last` stood too long in the file.
bool TooLongWithin(const std::vector<std::uint32_t>& tooLong, std::uint32_t first,
                   std::uint32_t last) {
  return std::any_of(tooLong.begin(), tooLong.end(),
                     [&](std::uint32_t line) { return line >= first && line <= last; });
}

FileStart NoLayout(std::uint32_t line, std::string error) {
  FileStart start;
  start.found = FileStart::Found::kNoLayout;
  start.lines = line;
  start.error = std::move(error);
  return start;
}

std::string_view WithoutCr(const char* from, const char* to) {
  std::string_view row(from, static_cast<std::size_t>(to - from));
  if (!row.empty() && row.back() == '\r')
    row.remove_suffix(1);
  return row;
}

// The fields a row has when blanks separate them.
std::size_t BlankSeparatedFields(std::string_view row) {
  RowSplitter splitter(RowSeparator::kBlanks);
  return splitter.Split(row).size();
}

}  // namespace

FileStart FileStartFinder::Look(LineBlock& block) {
  if (block.firstOfFile && std::string_view(block.data).starts_with(kByteOrderMark)) {
    block.begin = kByteOrderMark.size();
    byteOrderMark_ = true;
  }
  if (!kept_.empty()) {
    block.data.replace(0, block.begin, kept_);
    block.begin = 0;
    for (std::uint32_t& line : block.tooLong)
      line += keptLines_;
    kept_.clear();
    keptLines_ = 0;
  }
  return Scan(block);
}

FileStart FileStartFinder::Finish(LineBlock& block) {
  block.data = std::move(kept_);
  kept_.clear();
  keptLines_ = 0;
  block.begin = 0;
  block.tooLong.clear();
  block.firstOfFile = false;
  block.last = true;
  block.fd = -1;
  return Scan(block);
}

FileStart FileStartFinder::RowsFrom(LineBlock& block, std::size_t at, std::uint32_t line) {
  block.begin = at;
  std::erase_if(block.tooLong, [&](std::uint32_t l) { return l < line; });
  for (std::uint32_t& l : block.tooLong)
    l -= line;
  FileStart start;
  start.found = FileStart::Found::kRows;
  start.layout = layout_;
  start.header = std::move(header_);
  header_.reset();
  start.byteOrderMark = byteOrderMark_;
  start.crLf = crLf_;
  start.lines = line;
  return start;
}

FileStart FileStartFinder::Keep(const LineBlock& block, std::size_t at, std::uint32_t line) {
  kept_.assign(block.data, at);
  keptLines_ = LineEnds(kept_.data(), kept_.data() + kept_.size());
  FileStart start;
  start.lines = line;
  return start;
}

// The first row with content gives the separator, when none is given, and the layout; when it is
// a header, the row after it may still say that the numbers have decimal commas.
FileStart FileStartFinder::Scan(LineBlock& block) {
  const char* const data = block.data.data();
  const char* const end = data + block.data.size();
  std::size_t at = block.begin;
  std::uint32_t line = 0;
  while (at < block.data.size()) {
    const char* const p = data + at;
    const auto* lineEnd =
        static_cast<const char*>(std::memchr(p, '\n', static_cast<std::size_t>(end - p)));
    const std::string_view row = WithoutCr(p, lineEnd);
    if (TooLongWithin(block.tooLong, line, line) || row.size() > kLongestLine) {
      // Nothing can be learnt from it: the row of data that it is gets the columns the options
      // give, or the header's.
      if (!header_) {
        LayoutChoice choice =
            LayoutWithoutFirstRow(options_.separator.value_or(RowSeparator::kComma), options_);
        if (!choice.layout)
          return NoLayout(line, std::move(choice.error));
        layout_ = *choice.layout;
      }
      return RowsFrom(block, at, line);
    }
    if (IsBlankOrComment(row)) {
      at = static_cast<std::size_t>(lineEnd - data) + 1;
      ++line;
      continue;
    }
    // A record whose quotes are still open at the end of the block may go on in the next, unless
    // a line too long to be kept stands in its way.
    const bool mayGoOn = !block.last && !TooLongWithin(block.tooLong, line, UINT32_MAX);
    RowSeparator separator = layout_.separator;
    if (!header_) {
      const std::optional<RowSeparator> found = FindSeparator(p, end, mayGoOn);
      if (!found)
        return Keep(block, at, line);
      separator = *found;
      if (options_.decimalComma && separator == RowSeparator::kComma)
        return NoLayout(
            line, "the separator is the comma, and --decimal-comma needs another: ';' or tab");
    }
    const RecordEnds ends(separator);
    const RecordEnds::End recordEnd = ends.Find(p, end, kLongestLine);
    if (recordEnd.kind == RecordEnds::Kind::kOpen && mayGoOn)
      return Keep(block, at, line);
    const std::uint32_t recordLines = LineEnds(p, recordEnd.lineEnd);
    const bool whole = recordEnd.kind == RecordEnds::Kind::kEnds &&
                       !TooLongWithin(block.tooLong, line + 1, line + recordLines);
    const std::string_view record = whole ? WithoutCr(p, recordEnd.lineEnd) : row;
    if (header_) {
      if (whole)
        GuessDecimalComma(record, options_, layout_);
      return RowsFrom(block, at, line);
    }
    crLf_ = row.size() < static_cast<std::size_t>(lineEnd - p);
    // A quote left open: the row of data that it begins tells nothing of the layout.
    LayoutChoice choice = whole ? ChooseLayout(record, separator, options_)
                                : LayoutWithoutFirstRow(separator, options_);
    if (!choice.layout)
      return NoLayout(line, std::move(choice.error));
    if (!whole) {
      layout_ = *choice.layout;
      return RowsFrom(block, at, line);
    }
    layout_ = *choice.layout;
    if (!layout_.header) {
      GuessDecimalComma(record, options_, layout_);
      return RowsFrom(block, at, line);
    }
    header_ = std::string(record);
    at = static_cast<std::size_t>(recordEnd.lineEnd - data) + 1;
    line += recordLines + 1;
  }
  if (header_ && block.last)
    return RowsFrom(block, at, line);  // a header alone: its layout, with nothing to guess from
  FileStart start;
  start.lines = line;
  return start;
}

// The separator that the first row holds outside quotes, each one tried by its own rules: a Tab,
// else a semicolon, else a comma (which with --decimal-comma is a separator only where blanks do
// not separate the six numbers), else blanks. None while the row may still go on past the block.
std::optional<RowSeparator> FileStartFinder::FindSeparator(const char* start, const char* end,
                                                           bool mayGoOn) const {
  if (options_.separator)
    return options_.separator;
  for (const RowSeparator separator :
       {RowSeparator::kTab, RowSeparator::kSemicolon, RowSeparator::kComma}) {
    const RecordEnds ends(separator);
    const RecordEnds::End recordEnd = ends.Find(start, end, kLongestLine);
    if (recordEnd.kind == RecordEnds::Kind::kOpen && mayGoOn)
      return std::nullopt;
    if (!ends.OutsideQuotes(start, recordEnd.lineEnd, SeparatorCharacter(separator)))
      continue;
    if (separator == RowSeparator::kComma && options_.decimalComma &&
        BlankSeparatedFields(WithoutCr(start, recordEnd.lineEnd)) >= kCoordinates)
      return RowSeparator::kBlanks;
    return separator;
  }
  return RowSeparator::kBlanks;
}

}  // namespace quorvel
