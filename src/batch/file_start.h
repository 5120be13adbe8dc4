#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "batch/batch_command_line.h"
#include "batch/block_reader.h"
#include "batch/table_layout.h"

namespace quorvel {

// What the first block of a file with content says of the file: where its rows of data begin and
// their layout, found from its first row with content and the options.
struct FileStart {
  enum class Found {
    kRows,      // the rows begin in the block, which is left to begin at the first of them
    kNoRowYet,  // the block holds blank and comment lines only: the next block is to be looked at
    kNoLayout,  // the first row gives no layout: the file is read no further
  };
  Found found = Found::kNoRowYet;
  TableLayout layout;                      // for kRows
  std::optional<std::string_view> header;  // for kRows: the header row, in the block's data
  // The block's lines before its first row of data (kRows), all of its lines (kNoRowYet), or its
  // lines before the row that gives no layout (kNoLayout).
  std::uint32_t lines = 0;
  std::string error;  // for kNoLayout: why the row gives none
};

// Looks for the first row with content in a block of a file whose rows have not begun yet. With
// rows found, the block is cut to begin at the first row of data, its overlong lines counted from
// there; a byte order mark at the very start of the file is passed over.
FileStart FindFileStart(LineBlock& block, const BatchOptions& options);

}  // namespace quorvel
