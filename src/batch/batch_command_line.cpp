#include "batch/batch_command_line.h"

#include <array>
#include <string_view>

#include "base/usage_error.h"

namespace quorvel {

namespace {

// The most threads --jobs takes: far more than any machine's processors, far fewer than would
// exhaust memory.
constexpr int kMostJobs = 1024;

enum class OptionName {
  kBatch,
  kXy,
  kHelp,
  kDecimalComma,
  kSkipErrors,
  kPlaces,
  kJobs,
  kSeparator,
  kColumns
};

struct OptionSpec {
  std::string_view longName;
  char shortName;  // '\0' for none
  bool takesValue;
  OptionName name;
};

constexpr std::array<OptionSpec, 9> kOptions = {{
    {"batch", '\0', false, OptionName::kBatch},
    {"xy", '\0', false, OptionName::kXy},
    {"help", '\0', false, OptionName::kHelp},
    {"decimal-comma", '\0', false, OptionName::kDecimalComma},
    {"skip-errors", '\0', false, OptionName::kSkipErrors},
    {"places", 'p', true, OptionName::kPlaces},
    {"jobs", 'j', true, OptionName::kJobs},
    {"separator", '\0', true, OptionName::kSeparator},
    {"columns", '\0', true, OptionName::kColumns},
}};

const OptionSpec* LongOption(std::string_view name) {
  for (const OptionSpec& option : kOptions) {
    if (option.longName == name)
      return &option;
  }
  return nullptr;
}

const OptionSpec* ShortOption(char name) {
  for (const OptionSpec& option : kOptions) {
    if (option.shortName == name && name != '\0')
      return &option;
  }
  return nullptr;
}

// A whole number from 1 to kMostJobs; 0 when the text is not one.
int JobsOf(std::string_view text) {
  if (text.empty() || text.size() > 4)
    return 0;
  int jobs = 0;
  for (char c : text) {
    if (c < '0' || c > '9')
      return 0;
    jobs = jobs * 10 + (c - '0');
  }
  return jobs <= kMostJobs ? jobs : 0;
}

// The six columns of --columns, each a position from 1 or a name; empty when the list is not
// six of them.
std::vector<std::string> ColumnsOf(std::string_view list) {
  std::vector<std::string> columns;
  RowSplitter splitter(RowSeparator::kComma);
  for (const RowField& field : splitter.Split(list)) {
    if (field.text.empty())
      return {};
    columns.emplace_back(field.text);
  }
  return columns.size() == 6 ? columns : std::vector<std::string>{};
}

// Stores the value of one option; a usage error when it is not one the option takes.
std::string Apply(const OptionSpec& option, std::string_view value, BatchOptions& options) {
  const std::string quoted = "'" + std::string(value) + "'";
  switch (option.name) {
    case OptionName::kBatch:
      break;  // already known; saying it twice does no harm
    case OptionName::kXy:
      options.xyNames = true;
      break;
    case OptionName::kHelp:
      break;
    case OptionName::kDecimalComma:
      options.decimalComma = true;
      break;
    case OptionName::kSkipErrors:
      options.skipErrors = true;
      break;
    case OptionName::kPlaces:
      // One digit, as the precision dialog takes it.
      if (value.size() != 1 || value[0] < '0' || value[0] > '9')
        return "--places takes a number of places from 0 to 9, not " + quoted;
      options.places = static_cast<std::int16_t>(value[0] - '0');
      break;
    case OptionName::kJobs:
      options.jobs = JobsOf(value);
      if (options.jobs == 0)
        return "--jobs takes a number of threads from 1 to " + std::to_string(kMostJobs) +
               ", not " + quoted;
      break;
    case OptionName::kSeparator:
      if (value == ",")
        options.separator = RowSeparator::kComma;
      else if (value == ";")
        options.separator = RowSeparator::kSemicolon;
      else if (value == "tab" || value == "\t")
        options.separator = RowSeparator::kTab;
      else
        return "--separator takes ',', ';' or 'tab', not " + quoted;
      break;
    case OptionName::kColumns:
      options.columns = ColumnsOf(value);
      if (options.columns.empty())
        return "--columns takes six columns, by position from 1 or by name, separated by "
               "commas, not " +
               quoted;
      break;
  }
  return {};
}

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

BatchCommandLine ParseBatchCommandLine(int argc, const char* const* argv) {
  BatchCommandLine commandLine;
  BatchOptions& options = commandLine.options;
  bool optionsEnded = false;
  for (int i = 1; i < argc; ++i) {
    const std::string_view argument(argv[i]);
    if (optionsEnded || argument == "-" || !argument.starts_with("-")) {
      options.files.emplace_back(argument);
      continue;
    }
    if (argument == "--") {
      optionsEnded = true;
      continue;
    }
    const bool isLong = argument.starts_with("--");
    const std::size_t equals = isLong ? argument.find('=') : std::string_view::npos;
    const std::string_view name = isLong ? argument.substr(2, equals - 2) : argument.substr(1, 1);
    const OptionSpec* option = isLong ? LongOption(name) : ShortOption(name[0]);
    const std::string shown = isLong ? "--" + std::string(name) : "-" + std::string(name);
    if (option == nullptr)
      return UsageError<BatchCommandLine>("unknown option '" + shown + "'");
    std::string_view value;
    if (!option->takesValue) {
      if (equals != std::string_view::npos || (!isLong && argument.size() > 2))
        return UsageError<BatchCommandLine>("option '" + shown + "' takes no value");
    } else if (equals != std::string_view::npos) {
      value = argument.substr(equals + 1);
    } else if (!isLong && argument.size() > 2) {
      value = argument.substr(2);
    } else if (i + 1 < argc) {
      value = argv[++i];
    } else {
      return UsageError<BatchCommandLine>("option '" + shown + "' needs a value");
    }
    if (option->name == OptionName::kHelp)
      commandLine.request = BatchCommandLine::Request::kHelp;
    const std::string error = Apply(*option, value, options);
    if (!error.empty())
      return UsageError<BatchCommandLine>(error);
  }
  if (options.decimalComma && options.separator == RowSeparator::kComma)
    return UsageError<BatchCommandLine>(
        "--decimal-comma needs a separator other than the comma: ';' or 'tab'");
  return commandLine;
}

}  // namespace quorvel
