#include "terminal/terminal_problem.h"

// term.h defines macros named like capabilities, so it is kept to this file.
#include <curses.h>
#include <term.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>

#include "base/printable_text.h"
#include "terminal/terminfo_capability.h"

namespace quorvel {

namespace {

// ncurses takes a terminal type of this many characters at most; of a longer one it says that
// the database cannot be found, though no entry can have such a name.
constexpr std::size_t kLongestTypeName = 512;

}  // namespace

// TERM is outside text, shown as such.
std::string TerminalTypeProblem(const std::string& problem) {
  const char* type = std::getenv("TERM");
  if (type == nullptr || *type == '\0')
    return "TERM is not set, so the terminal's type is unknown";
  return "the terminal type '" + PrintableText(type) + "' (TERM) " + problem;
}

std::string CursesStartProblem() {
  const char* type = std::getenv("TERM");
  if (type == nullptr || *type == '\0')
    return TerminalTypeProblem("");
  int error = 0;
  if (setupterm(nullptr, STDOUT_FILENO, &error) != OK) {
    return error == -1 && std::strlen(type) <= kLongestTypeName
               ? "the terminfo database cannot be found"
               : TerminalTypeProblem("is unknown");
  }
  const bool placesCursor = TerminfoString("cup") != nullptr;
  del_curterm(cur_term);
  return TerminalTypeProblem(placesCursor ? "cannot be driven by curses"
                                          : "cannot place the cursor");
}

}  // namespace quorvel
