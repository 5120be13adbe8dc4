#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "numeric/number_row.h"

namespace quorvel {

// How a batch run reads and writes.
struct BatchOptions {
  std::vector<std::string> files;  // in turn; "-" is standard input, and so is an empty list
  std::int16_t places = 4;         // decimal places of the results, 0 to 9
  bool xyNames = false;            // X/Y column names in the header instead of N/E
  // The separator of every file; found from each file's first row when not given.
  std::optional<RowSeparator> separator;
  bool decimalComma = false;  // numbers in and out are written with a decimal comma
  bool decimalPoint = false;  // numbers are written with a point: no decimal comma is guessed
  // The output's separator; the first file's when not given.
  std::optional<char> outputSeparator;
  std::vector<std::string> columns;  // the six coordinate columns, by position or name, if given
  bool skipErrors = false;           // rows without a circle are left out, and the error column
  bool curve = false;                // the curve's elements after the radius
  int jobs = 0;                      // threads; 0 for as many as there are processors to run on
};

// What a batch command line asks for.
struct BatchCommandLine {
  enum class Request { kRun, kHelp, kUsageError };
  Request request = Request::kRun;
  BatchOptions options;
  std::string error;  // for kUsageError: what is wrong, naming the argument
};

// True when --batch stands among the options (before any "--"): the run is a batch run.
bool IsBatchCommandLine(int argc, const char* const* argv);

// Reads the arguments after the program name of a batch run by getopt_long(3): an option's value
// in the same argument (--places=9, -p9) or in the next (--places 9, -p 9), options and files in
// any order, the files kept in theirs, "--" before files only, and long options by their whole
// names. May be called again in the same process; not on two threads at once.
BatchCommandLine ParseBatchCommandLine(int argc, const char* const* argv);

}  // namespace quorvel
