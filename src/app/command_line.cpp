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
       quorvel --batch [--places=P] [--xy] [FILE...]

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

Batch mode:
  quorvel --batch reads FILEs in turn, or standard input when there is none or
  for -, and writes CSV to standard output; it needs no terminal. Each input
  line holds one triangle: six numbers in field order (N1 E1 N2 E2 N3 E3),
  separated by commas, semicolons, tabs or blanks, each typed as in a field.
  Blank lines, lines starting with # and a first line without a number are
  skipped. Each output line repeats the six numbers and adds the centre and
  the radius exactly as the results screen shows them, with E for D; the
  three are empty for points on one line. Bad lines are reported on standard
  error as FILE:LINE. Exit status 0 when every line gave a circle, 1 when
  some did not, 2 for a wrong argument or a file that cannot be read, 74
  when standard output cannot be written.
  --places=P    round the results to P decimal places, 0 to 9 (4 if not given)
  --xy          name the columns x1,y1,... instead of n1,e1,...

Exit status:
  0       ended with Esc
  2       wrong arguments, or standard input or output is not a terminal
          that can be used
  70      an internal fault
  74      the terminal was lost
  128+N   ended by signal N: 129 hang-up, 130 Ctrl+C, 131 Ctrl+\, 143 SIGTERM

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
