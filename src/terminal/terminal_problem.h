#pragma once

#include <string>

namespace quorvel {

// Why the terminal named by TERM cannot be used: `problem` says what is wrong with its type.
std::string TerminalTypeProblem(const std::string& problem);

// Why curses could not start on standard output: TERM unset, the terminfo database missing, the
// type unknown, or what the type lacks.
std::string CursesStartProblem();

}  // namespace quorvel
