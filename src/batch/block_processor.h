#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "batch/block_reader.h"
#include "batch/output_text.h"
#include "batch/plain_row_reader.h"
#include "batch/table_layout.h"
#include "numeric/number_row.h"
#include "solver/circle.h"
#include "solver/curve.h"

namespace quorvel {

// The most characters a line may have besides its line end; a longer one gives an error row.
inline constexpr std::size_t kLongestLine = 1024 * 1024;

// True for a line with nothing but blanks, or whose first other character is "#": a line that is
// no row.
bool IsBlankOrComment(std::string_view line);

// What one block of lines gives: the output rows and the reasons of the rows that gave no circle.
struct BlockResult {
  struct Failure {
    std::uint32_t line;  // counted from the block's first line, from 0
    std::string reason;
  };
  OutputText output;
  std::vector<Failure> failures;
  std::uint32_t lines = 0;  // every line, blank and comment lines too
};

// Turns the lines of one file into output rows: one for each row of data, in order, holding the
// row's fields in their places, then the centre and the radius, the curve's elements with
// --curve, then the error column. Blank lines
// and lines whose first character other than a blank is "#" give none.
class BlockProcessor {
 public:
  BlockProcessor(const TableLayout& layout, const BatchOptions& options, char outputSeparator);

  void Process(const LineBlock& block, BlockResult& result);

 private:
  // The row's output, or only its failure with --skip-errors.
  void ProcessRow(std::string_view row, std::uint32_t line, BlockResult& result);
  // The row's coordinates into `values`; empty when they are all plain numbers, else why not.
  std::string ReadCoordinates(const std::vector<RowField>& fields, std::size_t count,
                              double* values);
  void AppendFailedRow(std::string_view row, std::size_t count, const std::vector<RowField>* fields,
                       const std::string& reason, std::uint32_t line, BlockResult& result);
  // Writes the row's fields to `out`, which has room for RowRoom of them.
  char* WriteFields(std::string_view row, const std::vector<RowField>& fields, std::size_t count,
                    char* out) const;
  char* WriteResult(double x, char* out) const;
  // Writes the output row of a circle.
  void AppendCircle(std::string_view row, const std::vector<RowField>* fields, std::size_t count,
                    const Triangle& points, const CircleSolution& solution, BlockResult& result);
  std::size_t RowRoom(std::string_view row) const;

  TableLayout layout_;
  std::int16_t places_;
  bool skipErrors_;
  std::optional<AxisLabels> curve_;  // the labels of the curve's elements, if they are written
  char separator_;
  RowSplitter splitter_;
  bool sameSeparator_;  // the output's separator is the input's
  PlainRowReader plainRows_;
};

}  // namespace quorvel
