/*
 * Turns a file's layout and header row into its columns, then pairs two files' columns by header
 * name, so that rows in another order can be read under the table's header.
 */
#include "batch/column_order.h"

#include <algorithm>

namespace quorvel {

FileColumns ColumnsOfFile(const TableLayout& layout, const std::optional<std::string>& header) {
  FileColumns columns;
  columns.header = header.has_value();
  columns.width = layout.width;
  if (header) {
    RowSplitter splitter(layout.separator);
    for (const RowField& field : splitter.Split(*header))
      columns.names.emplace_back(field.text);
  }
  return columns;
}

std::optional<std::vector<std::size_t>> ColumnOrder(const FileColumns& table,
                                                    const FileColumns& file) {
  if (table.header != file.header || table.width != file.width ||
      table.names.size() != file.names.size())
    return std::nullopt;
  // With equal counts and no field taken twice, a full match is a permutation: table a,b,c and
  // file c,a,b give 1,2,0.
  std::vector<std::size_t> order;
  std::vector<bool> taken(file.names.size(), false);
  bool same = true;
  for (std::size_t i = 0; i < table.names.size(); ++i) {
    std::size_t j = 0;
    while (j < file.names.size() && (taken[j] || !SameName(table.names[i], file.names[j])))
      ++j;
    if (j == file.names.size())
      return std::nullopt;
    taken[j] = true;
    order.push_back(j);
    same = same && i == j;
  }
  // Without headers no name is compared, so equal widths alone end here as the same order.
  // Otherwise fields past the names keep their places: 1,0 at width 4 becomes 1,0,2,3.
  if (same)
    order.clear();
  else
    for (std::size_t i = order.size(); i < table.width; ++i)
      order.push_back(i);
  return order;
}

}  // namespace quorvel
