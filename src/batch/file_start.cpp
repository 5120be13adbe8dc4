#include "batch/file_start.h"

#include <string_view>

#include "batch/block_processor.h"

namespace quorvel {

namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

// The block from `at`, `line` lines into it, is rows of data of that layout.
FileStart RowsFrom(LineBlock& block, const TableLayout& layout, std::size_t at,
                   std::uint32_t line) {
  block.begin = at;
  std::erase_if(block.tooLong, [&](std::uint32_t l) { return l < line; });
  for (std::uint32_t& l : block.tooLong)
    l -= line;
  FileStart start;
  start.found = FileStart::Found::kRows;
  start.layout = layout;
  start.lines = line;
  return start;
}

}  // namespace

FileStart FindFileStart(LineBlock& block, const BatchOptions& options) {
  if (block.firstOfFile && std::string_view(block.data).starts_with(kByteOrderMark))
    block.begin = kByteOrderMark.size();
  std::uint32_t line = 0;
  std::size_t at = block.begin;
  auto tooLong = block.tooLong.begin();
  for (; at < block.data.size(); ++line) {
    const std::size_t lineEnd = block.data.find('\n', at);
    std::string_view row(block.data.data() + at, lineEnd - at);
    if (!row.empty() && row.back() == '\r')
      row.remove_suffix(1);
    const bool overlong =
        (tooLong != block.tooLong.end() && *tooLong == line) || row.size() > kLongestLine;
    if (overlong) {
      // Nothing can be learnt from it: the row of data that it is gets the first six columns.
      TableLayout layout;
      layout.separator = options.separator.value_or(RowSeparator::kComma);
      return RowsFrom(block, layout, at, line);
    }
    if (!IsBlankOrComment(row)) {
      LayoutChoice choice = ChooseLayout(row, options);
      if (!choice.layout) {
        FileStart start;
        start.found = FileStart::Found::kNoLayout;
        start.lines = line;
        start.error = std::move(choice.error);
        return start;
      }
      if (!choice.layout->header)
        return RowsFrom(block, *choice.layout, at, line);
      FileStart start = RowsFrom(block, *choice.layout, lineEnd + 1, line + 1);
      start.header = row;
      return start;
    }
    at = lineEnd + 1;
  }
  FileStart start;
  start.lines = line;
  return start;
}

}  // namespace quorvel
