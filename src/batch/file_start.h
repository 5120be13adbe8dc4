#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "batch/batch_command_line.h"
#include "batch/block_reader.h"
#include "batch/table_layout.h"

namespace quorvel {

// What the first blocks of a file say of it: where its rows of data begin and their layout,
// found from its first row with content, its first row of data and the options.
struct FileStart {
  enum class Found {
    kRows,      // the rows begin in the block, which is left to begin at the first of them
    kNoRowYet,  // the next block is to be looked at
    kNoLayout,  // the first row gives no layout: the file is read no further
  };
  Found found = Found::kNoRowYet;
  TableLayout layout;                 // for kRows
  std::optional<std::string> header;  // for kRows: the header row, when there is one
  bool byteOrderMark = false;         // for kRows: the file begins with one
  bool crLf = false;                  // for kRows: its first row ends in CR LF
  // The lines of the block that are behind: before its first row of data (kRows), all that are
  // not kept to be looked at with the next block (kNoRowYet), or before the row that gives no
  // layout (kNoLayout).
  std::uint32_t lines = 0;
  std::string error;  // for kNoLayout: why the row gives none
};

// Finds where the rows of one file begin, from its blocks in turn until they do. A block may end
// before what is needed: a header without the row after it, or a record whose quotes are still
// open. The start of such a record is kept and put before the next block; a header is kept as a
// text.
class FileStartFinder {
 public:
  explicit FileStartFinder(const BatchOptions& options) : options_(options) {}

  // Looks at the file's next block, whose lines have been read; with kRows, the block is left to
  // begin at the file's first row of data, with what was kept put before it.
  FileStart Look(LineBlock& block);
  // True when the end of the file must be looked at with Finish: something is kept.
  bool Waiting() const { return header_.has_value() || !kept_.empty(); }
  // At the end of the file: the block receives what was kept, as the file's last.
  FileStart Finish(LineBlock& block);

 private:
  FileStart Scan(LineBlock& block);
  std::optional<RowSeparator> FindSeparator(const char* start, const char* end, bool mayGoOn) const;
  // The block from `at`, `line` lines into it, is rows of data.
  FileStart RowsFrom(LineBlock& block, std::size_t at, std::uint32_t line);
  // The block from `at`, `line` lines into it, is kept for the next.
  FileStart Keep(const LineBlock& block, std::size_t at, std::uint32_t line);

  const BatchOptions& options_;
  bool byteOrderMark_ = false;
  bool crLf_ = false;
  std::optional<std::string> header_;  // found, with no row of data after it yet
  TableLayout layout_;                 // from the header
  std::string kept_;                   // the start of a record whose end has not been read
  std::uint32_t keptLines_ = 0;
};

}  // namespace quorvel
