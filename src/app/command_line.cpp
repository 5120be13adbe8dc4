/*
 * Turns the arguments into a CommandLine and holds the fixed texts that answer a command line
 * without starting the calculator. main calls ParseCommandLine once batch command lines have been
 * sent to their own parser. A result of kRun goes on to the terminal with the printer, if one was
 * given; for any other request main writes one of the texts built here and exits. Parsing stops at
 * the first argument that is wrong, so one error is reported at a time. Nothing here writes output
 * or keeps state between calls.
 */
#include "app/command_line.h"

#include <string_view>

#include "base/printable_text.h"
#include "base/usage_error.h"

namespace quorvel {

// --help or --version stands alone; the printer may be given (again) with a run. An argument
// quoted in an error is outside text, shown as such.
CommandLine ParseCommandLine(int argc, const char* const* argv) {
  using Request = CommandLine::Request;
  CommandLine commandLine;
  // With argc 0 or 1 neither this block nor the loop touches argv, and the defaults are returned:
  // kRun and no printer.
  if (argc > 1) {
    const std::string_view first(argv[1]);
    if (first == "--help" || first == "--version") {
      // Anything after the first request is refused, even a second one: for "--version --help" the
      // error names '--help'.
      if (argc > 2)
        return UsageError<CommandLine>("unexpected argument '" + PrintableText(argv[2]) + "'");
      commandLine.request = first == "--help" ? Request::kHelp : Request::kVersion;
      return commandLine;
    }
  }
  // Starts at 1 again, since the check above only looked at the first argument and consumed
  // nothing.
  for (int i = 1; i < argc; ++i) {
    const std::string_view argument(argv[i]);
    std::string_view printer;
    // The test includes the equals sign, so "--printerlp" matches no form and ends as an unknown
    // argument.
    if (argument.starts_with("--printer=")) {
      // 10 is the length of "--printer=": "--printer=lp0" leaves "lp0", and "--printer=" alone
      // leaves an empty text, refused below.
      printer = argument.substr(10);
    } else if (argument == "--printer" || argument == "-P") {
      // The option is the last argument, so reading the next one would go past the arguments
      // given.
      if (i + 1 == argc)
        return UsageError<CommandLine>("option '" + PrintableText(argument) + "' needs a printer");
      // Moves i on, so the value is not read as an option in the next pass. It is taken whatever
      // it looks like: "-P --help" names a printer "--help".
      printer = argv[++i];
    } else if (argument.starts_with("-P")) {
      // A bare "-P" was taken by the branch before, so at least one character follows: "-Plp0"
      // gives "lp0".
      printer = argument.substr(2);
    } else {
      // These two get here only when another argument came first, as in "-P lp0 --help". They are
      // valid options in the wrong place, so the message says unexpected, not unknown.
      const bool known = argument == "--help" || argument == "--version";
      return UsageError<CommandLine>((known ? "unexpected argument '" : "unknown argument '") +
                                     PrintableText(argument) + "'");
    }
    // Catches "--printer=" and an empty value given on its own, as in -P "". In the second case
    // the error quotes the option, because argument still holds it and not the value.
    if (printer.empty())
      return UsageError<CommandLine>("option '" + PrintableText(argument) + "' needs a printer");
    // Each valid option overwrites the one before, so "-P a -P b" leaves "b".
    commandLine.printer = std::string(printer);
  }
  return commandLine;
}

// Says what the manual page says, in short.
std::string HelpText() {
  // A raw string: line breaks and leading blanks are printed as they stand, and a closing
  // parenthesis directly followed by a double quote would end it early. The batch parser's help
  // request prints this same text. Values such as the 4 places at first and exit statuses 2 and 70
  // are written out by hand, so a change to them in the code needs one here too.
  return R"(Usage: quorvel [--printer=DEST | -P DEST]
       quorvel --batch [OPTION...] [FILE...]
       quorvel --help | --version

Quorvel finds the circle through three points. Type the coordinates of the three
points, as northings and eastings or as X and Y, and press F10: it shows the
centre and the radius of the circle through them, rounded to 0 to 9 decimal
places (4 at first), and prints a short report of the input and the result on
request. It needs a terminal of at least 80 columns by 24 rows; a smaller one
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

Printer (the first of these that is given):
  --printer=DEST, -P DEST
  QUORVEL_PRINTER=DEST
  /dev/lp0         when it is a character device
  the printing system's default destination, as lp chooses it (LPDEST,
  PRINTER, lpoptions -d NAME, the server's default)
DEST is a queue of the printing system, as lp -d takes it (NAME or
NAME/INSTANCE); an IPP printer's address (ipp://, ipps://, http://, https://);
or a path (starting with / or ., or with more than one /): a device, or a file
each report is added to.

Environment:
  QUORVEL_PRINTER  the printer, as above
  ESCDELAY         milliseconds a lone Esc waits for the rest of a key's
                   sequence before it counts as Esc (50 when not set)

Batch mode:
  quorvel --batch reads FILEs in turn, or standard input when there is none or
  for -, and writes one CSV table to standard output; it needs no terminal.
  Each row holds one triangle: six numbers (N1 E1 N2 E2 N3 E3), each typed as
  in a field, among any other columns. Fields are separated by commas,
  semicolons or tabs (one of them per file, found from its first row) or by
  blanks, and may be quoted, line breaks and all. A first row without a number
  is a header: its names n1,e1,... (or x1,y1,...) choose the columns, in any
  order. A later file must have the first one's columns, in any order. Blank
  lines and lines starting with # are skipped. Every row gives one output row,
  in order: its fields as they stood, then the centre and the radius exactly
  as the results screen shows them (with E for D), then an error column, which
  says why a row gave no circle; the reason also goes to standard error as
  FILE:LINE. The output keeps the first file's separator, byte-order mark and
  line ends. Exit status 0 when every row gave a circle, 1 when some did not, 2
  for a wrong argument or a file that cannot be read or cannot be taken, 74
  when standard output cannot be written.
  -p, --places=P   round the results to P decimal places, 0 to 9 (4 if not given)
  --xy             name the columns x1,y1,... instead of n1,e1,...
  --separator=S    the separator of every file: , ; or tab
  --output-separator=S  the separator of the output: , ; or tab
  --decimal-comma  numbers in and out are written 5000000,123 (separator ; or tab;
                   guessed from a file with those when not given)
  --decimal-point  numbers are written 5000000.123: no decimal comma is guessed
  --columns=LIST   the six columns, by position from 1 or by the header's names
  --skip-errors    leave out the rows without a circle, and the error column
  --curve          the curve's elements after the radius: delta_deg, arc_length,
                   long_chord, tangent, external, middle_ordinate, turn (right
                   or left) and chord_azimuth_deg (chord_direction_deg, from
                   the X axis, with --xy); empty where an element does not exist
  -j, --jobs=N     compute on N threads (as many as there are processors if not
                   given); the output is the same for any N
  An option's value may also follow it: --places 9, -p 9.

Exit status:
  0       ended with Esc
  2       wrong arguments, or standard input or output is not a terminal
          that can be used
  70      an internal fault
  74      the terminal was lost
  signal  a hang-up, SIGINT, SIGQUIT or SIGTERM from outside: the terminal is
          put back, then the program ends by that signal (a shell shows 128+N)

Options:
  --printer=DEST, -P DEST  print to DEST (see Printer above)
  --help        show this help and exit
  --version     show the version and exit
)";
}

// The version is the project's, set where the build is described.
std::string VersionText() {
  // QUORVEL_VERSION has to be a quoted string literal, as the compiler joins it with its
  // neighbours: "1.2" would give "quorvel 1.2".
  return "quorvel " QUORVEL_VERSION "\n";
}

// In the form other command-line tools use, so that it reads as expected.
std::string UsageErrorText(const std::string& error) {
  // The error is passed without program name or line end, as both are added here. It is inserted
  // unchanged, so outside text in it must already have gone through PrintableText.
  return "quorvel: " + error + "\nTry 'quorvel --help' for more information.\n";
}

}  // namespace quorvel
