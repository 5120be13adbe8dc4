#pragma once

#include <array>
#include <string_view>
#include <vector>

#include "batch/table_layout.h"

namespace quorvel {

// The fast way through a row of the commonest form: fields between single separators, no quote
// and no blank in the row, each coordinate digits with at most one point and a leading minus.
// Such a row is read in one pass, with the values the row splitter and the field reading would
// give it; any other row is left to them.
class PlainRowReader {
 public:
  // For rows of that layout whose output is written with `outputSeparator`.
  PlainRowReader(const TableLayout& layout, char outputSeparator);

  // The row's six coordinates into `values`; false for a row not of that form.
  bool Read(std::string_view row, double* values) const;

 private:
  // Whether a row can be of that form at all: its fields are copied to the output as they stand,
  // in their order.
  bool possible_;
  std::vector<signed char> coordinateAt_;  // for each column, the coordinate it holds; -1 for none
  std::array<bool, 256> stopsField_{};     // ends a field, or makes the row other than plain
  char separator_;
  char point_;
};

}  // namespace quorvel
