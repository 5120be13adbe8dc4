#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "batch/block_reader.h"
#include "batch/output_form.h"
#include "batch/output_text.h"
#include "batch/plain_row_reader.h"
#include "batch/record_end.h"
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
  std::uint32_t lines = 0;  // every line, blank and comment lines too, up to any open record
  // Where the record stands that is still open at the end of a block that may not be the file's
  // last: it and the lines after it are left to be read with the next block.
  std::optional<std::size_t> openRecord;
  // A place where a record begins, and how far the result had come there: the rest of the result
  // is what the block gives from there on, whatever came before it.
  struct Resume {
    std::uint32_t input = 0;  // bytes of the block from its begin
    std::uint32_t output = 0;
    std::uint32_t failures = 0;
    std::uint32_t lines = 0;
  };
  // The places where records begin, in order, when the block was processed keeping them.
  std::vector<Resume> resumes;
};

// Turns the records of one file into output rows: one for each row of data, in order, holding
// the row's fields in their places (in the table's order), then the centre and the radius, the
// curve's elements with
// --curve, then the error column. A row is a record: its line breaks inside quotes belong to its
// fields. Blank lines and lines whose first character other than a blank is "#" give none. A quote
// still open 1 MiB after its record's start, or at the end of the file, makes the record's first
// line alone a row, with its reason; the lines after it are rows again.
class BlockProcessor {
 public:
  BlockProcessor(const TableLayout& layout, const BatchOptions& options, const OutputForm& form);

  void Process(const LineBlock& block, BlockResult& result);
  // The same, keeping the places where its records begin.
  void ProcessKeepingResumes(const LineBlock& block, BlockResult& result);

 private:
  // Processes the records of the block, keeping the places where they begin or not, up to its
  // end or to a record left open there.
  template <bool kKeepResumes>
  void ProcessRecords(const LineBlock& block, BlockResult& result);
  // The output row of a row of the commonest form that gives a circle; false for any other row.
  bool AppendPlainCircle(std::string_view row, BlockResult& result);
  // The row's output, or only its failure with --skip-errors; `openQuote`, when given, is why
  // the row stops at its first line.
  void ProcessRow(std::string_view row, std::uint32_t line, BlockResult& result,
                  const char* openQuote = nullptr);
  // The row's coordinates into `values`; empty when they are all plain numbers, else why not.
  std::string ReadCoordinates(const std::vector<RowField>& fields, std::size_t count,
                              double* values);
  void AppendFailedRow(std::string_view row, std::size_t count, const std::vector<RowField>* fields,
                       const std::string& reason, std::uint32_t line, BlockResult& result);
  // Writes the row's fields to `out`, which has room for RowRoom of them.
  char* WriteFields(std::string_view row, const std::vector<RowField>& fields, std::size_t count,
                    char* out) const;
  // Writes the results of a circle, each after a separator: the centre and the radius, in the
  // order of ResultColumnNames. AppendCircle writes them itself where they have a point.
  char* WriteResults(const CircleSolution& solution, char* out) const;
  char* WriteLineEnd(char* out) const;
  // Writes the output row of a circle.
  void AppendCircle(std::string_view row, const std::vector<RowField>* fields, std::size_t count,
                    const Triangle& points, const CircleSolution& solution, BlockResult& result);
  std::size_t RowRoom(std::string_view row) const;

  TableLayout layout_;
  std::int16_t places_;
  bool skipErrors_;
  std::optional<AxisLabels> curve_;  // the labels of the curve's elements, if they are written
  char separator_;
  bool crLf_;
  bool decimalCommaOut_;
  bool quoteResults_;  // a result written with a decimal comma holds the separator
  std::size_t results_;
  std::array<char, 4> rowEnd_{};  // written whole, of which rowEndLength_ count
  std::size_t rowEndLength_ = 0;
  RowSplitter splitter_;
  RecordEnds records_;
  bool sameSeparator_;  // the output's separator is the input's
  PlainRowReader plainRows_;
};

}  // namespace quorvel
