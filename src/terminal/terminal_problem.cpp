#include "terminal/terminal_problem.h"

// term.h defines macros named like capabilities, so it is kept to this file.
#include <curses.h>
#include <term.h>
#include <unistd.h>

#include <cstdlib>

#include "terminal/terminfo_capability.h"

namespace quorvel {

std::string TerminalTypeProblem(const std::string& problem) {
  const char* type = std::getenv("TERM");
  if (type == nullptr || *type == '\0')
    return "TERM is not set, so the terminal's type is unknown";
  return std::string("the terminal type '") + type + "' (TERM) " + problem;
}

std::string CursesStartProblem() {
  const char* type = std::getenv("TERM");
  if (type == nullptr || *type == '\0')
    return TerminalTypeProblem("");
  int error = 0;
  if (setupterm(nullptr, STDOUT_FILENO, &error) != OK) {
    return error == -1 ? "the terminfo database cannot be found"
                       : TerminalTypeProblem("is unknown");
  }
  const bool placesCursor = TerminfoString("cup") != nullptr;
  del_curterm(cur_term);
  return TerminalTypeProblem(placesCursor ? "cannot be driven by curses"
                                          : "cannot place the cursor");
}

}  // namespace quorvel
