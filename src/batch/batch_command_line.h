#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace quorvel {

// How a batch run reads and writes.
struct BatchOptions {
  std::vector<std::string> files;  // in turn; "-" is standard input, and so is an empty list
  std::int16_t places = 4;         // decimal places of the results, 0 to 9
  bool xyNames = false;            // X/Y column names in the header instead of N/E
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

// Reads the arguments after the program name of a batch run.
BatchCommandLine ParseBatchCommandLine(int argc, const char* const* argv);

}  // namespace quorvel
