#include "app/command_line.h"

#include <string_view>

namespace quorvel {

// Exactly one of the two options, alone, is understood.
CommandLine ParseCommandLine(int argc, const char* const* argv) {
  using Request = CommandLine::Request;
  if (argc <= 1)
    return {};
  const std::string_view first(argv[1]);
  Request request = Request::kUsageError;
  if (first == "--help")
    request = Request::kHelp;
  else if (first == "--version")
    request = Request::kVersion;
  if (request == Request::kUsageError)
    return {request, "unknown argument '" + std::string(first) + "'"};
  if (argc > 2)
    return {Request::kUsageError, "unexpected argument '" + std::string(argv[2]) + "'"};
  return {request, {}};
}

// Says what the manual page says, in short.
std::string HelpText() {
  return R"(Usage: quorvel [--help | --version]

Quorvel finds the circle through three points. Type the coordinates of the three
points, as northings and eastings or as X and Y, and press F10: it shows the
centre and the radius of the circle through them, rounded to 0 to 9 decimal
places (4 at first), and prints a short report of the input and the result on
request. It needs a terminal of at least 80 columns by 25 rows; a smaller one
shows the size it needs until it is made large enough. The entries are kept in
memory only and are lost when the program ends.

Keys on the entry screen:
  0-9 - .       type a coordinate (a leading minus, one point, 18 characters)
  Backspace     remove the last character (Del too, in a full field)
  F2            clear the field
  Enter         next field, from the last back to the first
  arrow keys    move between the fields
  F5            clear all six fields
  F6            switch between the N,E and the X,Y labels
  F10           calculate
  Esc           quit; the entries are lost

Keys on the results screen:
  F3            change the number of decimal places
  F7            print the report
  any other     back to the entry screen, the entries kept

Environment:
  QUORVEL_PRINTER  where F7 sends the report: a printer device, /dev/lp0 when
                   not set, or a file, to which each report is added
  ESCDELAY         milliseconds a lone Esc waits for the rest of a key's
                   sequence before it counts as Esc (50 when not set)

Exit status:
  0       ended with Esc
  2       wrong arguments, or standard input or output is not a terminal
          that can be used
  70      an internal fault
  74      the terminal was lost
  signal  a hang-up, SIGINT, SIGQUIT or SIGTERM from outside: the terminal is
          put back, then the program ends by that signal (a shell shows 128+N)

Options:
  --help        show this help and exit
  --version     show the version and exit
)";
}

// The version is the project's, set where the build is described.
std::string VersionText() {
  return "quorvel " QUORVEL_VERSION "\n";
}

// In the form other command-line tools use, so that it reads as expected.
std::string UsageErrorText(const std::string& error) {
  return "quorvel: " + error + "\nTry 'quorvel --help' for more information.\n";
}

}  // namespace quorvel
