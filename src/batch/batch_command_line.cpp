#include "batch/batch_command_line.h"

#include <string_view>

#include "model/usage_error.h"

namespace quorvel {

namespace {

constexpr std::string_view kPlacesOption = "--places=";

}  // namespace

// "--" ends the options, so a file may be called --batch.
bool IsBatchCommandLine(int argc, const char* const* argv) {
  for (int i = 1; i < argc; ++i) {
    const std::string_view argument(argv[i]);
    if (argument == "--")
      return false;
    if (argument == "--batch")
      return true;
  }
  return false;
}

// Options and files may come in any order; the places are one digit, as the precision dialog
// takes them.
BatchCommandLine ParseBatchCommandLine(int argc, const char* const* argv) {
  BatchCommandLine commandLine;
  bool optionsEnded = false;
  for (int i = 1; i < argc; ++i) {
    const std::string_view argument(argv[i]);
    if (optionsEnded || argument == "-" || !argument.starts_with("-")) {
      commandLine.options.files.emplace_back(argument);
    } else if (argument == "--") {
      optionsEnded = true;
    } else if (argument == "--batch") {
      // Already known; saying it twice does no harm.
    } else if (argument == "--xy") {
      commandLine.options.xyNames = true;
    } else if (argument == "--help") {
      commandLine.request = BatchCommandLine::Request::kHelp;
    } else if (argument.starts_with(kPlacesOption)) {
      const std::string_view value = argument.substr(kPlacesOption.size());
      if (value.size() != 1 || value[0] < '0' || value[0] > '9')
        return UsageError<BatchCommandLine>("--places takes a number of places from 0 to 9, not '" +
                                            std::string(value) + "'");
      commandLine.options.places = static_cast<std::int16_t>(value[0] - '0');
    } else if (argument == "--places") {
      return UsageError<BatchCommandLine>("--places needs its number: --places=P, P from 0 to 9");
    } else {
      return UsageError<BatchCommandLine>("unknown argument '" + std::string(argument) + "'");
    }
  }
  return commandLine;
}

}  // namespace quorvel
