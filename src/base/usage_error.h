#pragma once

#include <string>
#include <utility>

namespace quorvel {

// A command line that is not understood, and why: for the program's command line and the batch
// command line alike, each with a kUsageError request and the error text that names the argument.
template <typename CommandLineType>
CommandLineType UsageError(std::string error) {
  CommandLineType commandLine;
  commandLine.request = CommandLineType::Request::kUsageError;
  commandLine.error = std::move(error);
  return commandLine;
}

}  // namespace quorvel
