#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "batch/table_layout.h"

namespace quorvel {

// The columns of a file as another file's are matched against them: by the header's names, or
// without a header by their number alone.
struct FileColumns {
  bool header = false;
  std::vector<std::string> names;  // the header's names, as their fields hold them
  std::size_t width = 0;
};

// The columns of a file of that layout and header row.
FileColumns ColumnsOfFile(const TableLayout& layout, const std::optional<std::string>& header);

// Where a file's rows stand under the table's header: for each column of the table, the field of
// the file's rows that it takes, the header's names matched in any case (and a name given twice,
// in turn); empty when they stand in the table's order. None when the file's columns are not the
// table's: other names, more or fewer of them, or a header on one of them only.
std::optional<std::vector<std::size_t>> ColumnOrder(const FileColumns& table,
                                                    const FileColumns& file);

}  // namespace quorvel
