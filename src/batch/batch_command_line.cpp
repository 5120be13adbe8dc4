#include "batch/batch_command_line.h"

#include <getopt.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/printable_text.h"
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
  kDecimalPoint,
  kSkipErrors,
  kCurve,
  kPlaces,
  kJobs,
  kSeparator,
  kOutputSeparator,
  kColumns
};

// One option of a batch run as the command line gives it.
struct BatchOption {
  const char* longName;
  char shortName;  // '\0' for none
  bool takesValue;
  OptionName name;
};

constexpr std::array<BatchOption, 12> kOptions = {{
    {"batch", '\0', false, OptionName::kBatch},
    {"xy", '\0', false, OptionName::kXy},
    {"help", '\0', false, OptionName::kHelp},
    {"decimal-comma", '\0', false, OptionName::kDecimalComma},
    {"decimal-point", '\0', false, OptionName::kDecimalPoint},
    {"skip-errors", '\0', false, OptionName::kSkipErrors},
    {"curve", '\0', false, OptionName::kCurve},
    {"places", 'p', true, OptionName::kPlaces},
    {"jobs", 'j', true, OptionName::kJobs},
    {"separator", '\0', true, OptionName::kSeparator},
    {"output-separator", '\0', true, OptionName::kOutputSeparator},
    {"columns", '\0', true, OptionName::kColumns},
}};

// What getopt_long returns for the long option kOptions[i]: above every character, so that it
// names the option whichever way it was given.
constexpr int kLongCode = 256;

const BatchOption* OptionOfCode(int code) {
  if (code >= kLongCode && code < kLongCode + static_cast<int>(kOptions.size()))
    return &kOptions[static_cast<std::size_t>(code - kLongCode)];
  for (const BatchOption& option : kOptions) {
    if (option.shortName == code && code != '\0')
      return &option;
  }
  return nullptr;
}

// The options as getopt_long takes them. The short ones begin with "-", which hands over each
// file in its turn among the options rather than moving the files to the end, and ":", which
// tells a missing value from an unknown option.
struct GetoptOptions {
  std::string shortOptions = "-:";
  std::vector<option> longOptions;
  GetoptOptions() {
    for (std::size_t i = 0; i < kOptions.size(); ++i) {
      const BatchOption& batchOption = kOptions[i];
      if (batchOption.shortName != '\0') {
        shortOptions += batchOption.shortName;
        shortOptions += batchOption.takesValue ? ":" : "";
      }
      longOptions.push_back({batchOption.longName,
                             batchOption.takesValue ? required_argument : no_argument, nullptr,
                             kLongCode + static_cast<int>(i)});
    }
    longOptions.push_back({nullptr, 0, nullptr, 0});
  }
};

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

// A column of --columns as it counts for naming one twice: a position by its number, a name in
// any case, as the header's names are matched.
std::string ColumnKey(std::string_view column) {
  const bool position =
      std::all_of(column.begin(), column.end(), [](char c) { return c >= '0' && c <= '9'; });
  std::string key;
  if (position) {
    key = "#" + std::string(column.substr(std::min(column.find_first_not_of('0'), column.size())));
  } else {
    for (char c : column)
      key += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  }
  return key;
}

// The first column that the list names again, if any.
std::optional<std::string> ColumnNamedTwice(const std::vector<std::string>& columns) {
  for (std::size_t k = 0; k < columns.size(); ++k) {
    for (std::size_t j = 0; j < k; ++j) {
      if (ColumnKey(columns[j]) == ColumnKey(columns[k]))
        return columns[k];
    }
  }
  return std::nullopt;
}

// The separator that --separator or --output-separator names.
std::optional<RowSeparator> SeparatorOf(std::string_view value) {
  if (value == ",")
    return RowSeparator::kComma;
  if (value == ";")
    return RowSeparator::kSemicolon;
  if (value == "tab" || value == "\t")
    return RowSeparator::kTab;
  return std::nullopt;
}

// Stores the value of one option; a usage error when it is not one the option takes.
std::string Apply(const BatchOption& option, std::string_view value, BatchOptions& options) {
  const std::string quoted = "'" + PrintableText(value) + "'";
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
    case OptionName::kDecimalPoint:
      options.decimalPoint = true;
      break;
    case OptionName::kSkipErrors:
      options.skipErrors = true;
      break;
    case OptionName::kCurve:
      options.curve = true;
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
      options.separator = SeparatorOf(value);
      if (!options.separator)
        return "--separator takes ',', ';' or 'tab', not " + quoted;
      break;
    case OptionName::kOutputSeparator:
      if (const auto separator = SeparatorOf(value))
        options.outputSeparator = SeparatorCharacter(*separator);
      else
        return "--output-separator takes ',', ';' or 'tab', not " + quoted;
      break;
    case OptionName::kColumns:
      options.columns = ColumnsOf(value);
      if (options.columns.empty())
        return "--columns takes six columns, by position from 1 or by name, separated by "
               "commas, not " +
               quoted;
      if (const auto twice = ColumnNamedTwice(options.columns))
        return "--columns names the column '" + PrintableText(*twice) + "' twice";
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

// getopt_long takes a long option by any unambiguous start of its name; here only its whole name
// counts, so that a name that becomes ambiguous as options are added was never accepted. The
// argument an answer is about is the one optind pointed at before the call: getopt_long moves past
// an argument only once it is done with it.
BatchCommandLine ParseBatchCommandLine(int argc, const char* const* argv) {
  static const GetoptOptions kGetopt;
  BatchCommandLine commandLine;
  BatchOptions& options = commandLine.options;
  // getopt_long neither writes the strings nor, handing files over in order, moves them.
  std::vector<char*> arguments;
  for (int i = 0; i < argc; ++i)
    arguments.push_back(const_cast<char*>(argv[i]));
  arguments.push_back(nullptr);
  opterr = 0;
  optind = 0;  // glibc's full restart: nothing is left of a line read before
  while (true) {
    const int at = optind == 0 ? 1 : optind;
    const int code = ::getopt_long(argc, arguments.data(), kGetopt.shortOptions.c_str(),
                                   kGetopt.longOptions.data(), nullptr);
    if (code == -1)
      break;
    if (code == 1) {
      options.files.emplace_back(optarg);
      continue;
    }
    // An error names the option it is about in optopt, with 0 for a long one not known.
    const int asked = code == '?' || code == ':' ? optopt : code;
    const BatchOption* option = OptionOfCode(asked);
    const std::string_view argument(argv[at]);
    std::string shown;
    if (argument.starts_with("--")) {
      const std::string_view name = argument.substr(2, argument.find('=') - 2);
      shown = PrintableText("--" + std::string(name));
      if (option != nullptr && name != option->longName)
        option = nullptr;
    } else {
      shown = PrintableText(std::string{'-', static_cast<char>(asked)});
    }
    if (option == nullptr)
      return UsageError<BatchCommandLine>("unknown option '" + shown + "'");
    if (code == '?')
      return UsageError<BatchCommandLine>("option '" + shown + "' takes no value");
    if (code == ':')
      return UsageError<BatchCommandLine>("option '" + shown + "' needs a value");
    if (option->name == OptionName::kHelp)
      commandLine.request = BatchCommandLine::Request::kHelp;
    const std::string error =
        Apply(*option, option->takesValue ? std::string_view(optarg) : std::string_view(), options);
    if (!error.empty())
      return UsageError<BatchCommandLine>(error);
  }
  // After "--", every argument is a file.
  for (int i = optind; i < argc; ++i)
    options.files.emplace_back(argv[i]);
  if (options.decimalComma && options.separator == RowSeparator::kComma)
    return UsageError<BatchCommandLine>(
        "--decimal-comma needs a separator other than the comma: ';' or 'tab'");
  if (options.decimalComma && options.decimalPoint)
    return UsageError<BatchCommandLine>("--decimal-comma and --decimal-point exclude each other");
  return commandLine;
}

}  // namespace quorvel
