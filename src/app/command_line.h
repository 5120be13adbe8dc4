#pragma once

#include <optional>
#include <string>

namespace quorvel {

// Exit status for a command line the program does not understand, and for standard input or
// output that is not a terminal: the program cannot run as asked.
inline constexpr int kUsageStatus = 2;

// What the command line asks for.
struct CommandLine {
  enum class Request { kRun, kHelp, kVersion, kUsageError };
  Request request = Request::kRun;
  std::string error;                   // for kUsageError: what is wrong, naming the argument
  std::optional<std::string> printer;  // --printer=DEST or -P DEST, the last one given
};

// Reads the arguments after the program name; with none, argv is not looked at.
CommandLine ParseCommandLine(int argc, const char* const* argv);

// The text of --help: what the program does, its keys, the printer setting, the exit statuses.
std::string HelpText();
// The text of --version.
std::string VersionText();
// The two lines for a command line that is not understood: what is wrong and where to look.
std::string UsageErrorText(const std::string& error);

}  // namespace quorvel
