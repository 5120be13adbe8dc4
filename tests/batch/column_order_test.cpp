/*
 * Checks how the columns of a later file are matched to those of the table. Each header passes
 * through Columns into a FileColumns, and ColumnOrder's answer for the pair is an order, an empty
 * order where both already agree, or nullopt where the file does not fit.
 */
#include "batch/column_order.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace quorvel {
namespace {

// The columns of a file whose first row is `header` ("" for a file of six fields and none).
FileColumns Columns(const std::string& header) {
  TableLayout layout;
  layout.width = 6;
  if (header.empty())
    return ColumnsOfFile(layout, std::nullopt);
  RowSplitter splitter(RowSeparator::kComma);
  layout.width = splitter.Split(header).size();
  return ColumnsOfFile(layout, header);
}

TEST(ColumnOrder, ALaterFileTakesTheTablesOrderOrIsNotOfTheTable) {
  using Order = std::optional<std::vector<std::size_t>>;
  struct Case {
    std::string table;
    std::string file;
    Order order;
  };
  // Entry i of an order is the file's field that fills the table's column i. For the table a,b,a
  // and the file a,a,b it starts 0,2,1: equal names pair up in turn.
  const Case cases[] = {
      {"name,n1,e1,n2,e2,n3,e3", "name,n1,e1,n2,e2,n3,e3", std::vector<std::size_t>{}},
      {"name,n1,e1,n2,e2,n3,e3", "N1,E1,n2,e2,n3,e3,\"Name\"",
       std::vector<std::size_t>{6, 0, 1, 2, 3, 4, 5}},
      {"a,b,a,c,d,e", "a,a,b,c,d,e", std::vector<std::size_t>{0, 2, 1, 3, 4, 5}},
      {"name,n1,e1,n2,e2,n3,e3", "n1,e1,n2,e2,n3,e3,name,extra", std::nullopt},
      {"name,n1,e1,n2,e2,n3,e3", "n1,e1,n2,e2,n3,e3", std::nullopt},
      {"name,n1,e1,n2,e2,n3,e3", "id,n1,e1,n2,e2,n3,e3", std::nullopt},
      {"a,b,a,c,d,e", "a,b,b,c,d,e", std::nullopt},
      {"n1,e1,n2,e2,n3,e3", "", std::nullopt},
      {"", "n1,e1,n2,e2,n3,e3", std::nullopt},
      {"", "", std::vector<std::size_t>{}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.table + " / " + c.file);
    EXPECT_EQ(ColumnOrder(Columns(c.table), Columns(c.file)), c.order);
  }
  FileColumns seven = Columns("");
  // Without headers only the widths can tell the files apart.
  seven.width = 7;
  EXPECT_EQ(ColumnOrder(Columns(""), seven), std::nullopt);
}

}  // namespace
}  // namespace quorvel
