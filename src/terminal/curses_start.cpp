#include "terminal/curses_start.h"

#include <curses.h>
#include <langinfo.h>
#include <termios.h>
#include <unistd.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

#include "terminal/curses_output.h"

namespace quorvel {
namespace {

// curses sets the terminal modes through its output, so they are read and put back there too.
constexpr int kOutput = STDOUT_FILENO;

// Sets an environment variable for as long as it stands, then puts back what was there.
class ScopedVariable {
 public:
  ScopedVariable(const char* name, int value) : name_(name) {
    if (const char* old = std::getenv(name))
      old_ = old;
    ::setenv(name, std::to_string(value).c_str(), 1);
  }
  ~ScopedVariable() {
    if (old_)
      ::setenv(name_, old_->c_str(), 1);
    else
      ::unsetenv(name_);
  }
  ScopedVariable(const ScopedVariable&) = delete;
  ScopedVariable& operator=(const ScopedVariable&) = delete;

 private:
  const char* name_;
  std::optional<std::string> old_;
};

// Ctrl+S would otherwise freeze the screen until Ctrl+Q, which looks like a hung program to
// anyone who presses it by mistake; Ctrl+C and Ctrl+\ would end the run and lose the entries,
// which only Esc on the entry screen may do.
void StopFlowControlAndInterrupts() {
  termios modes{};
  if (::tcgetattr(kOutput, &modes) != 0)
    return;
  modes.c_iflag &= ~static_cast<tcflag_t>(IXON);
  modes.c_cc[VINTR] = _POSIX_VDISABLE;
  modes.c_cc[VQUIT] = _POSIX_VDISABLE;
  if (::tcsetattr(kOutput, TCSANOW, &modes) == 0)
    def_prog_mode();
}

}  // namespace

// The window size the kernel reports is the truth, whatever LINES and COLUMNS say; but curses
// cannot start in a window larger than it can hold (40000 rows, say), so then it is given the
// largest size it takes through LINES and COLUMNS, which it reads in place of the kernel's.
::screen* StartCurses() {
  const std::optional<WindowSize> size = CursesWindowSize();
  if (!size || !size->cut) {
    use_tioctl(TRUE);
    return newterm(nullptr, stdout, stdin);
  }
  use_tioctl(FALSE);
  const ScopedVariable lines("LINES", size->rows);
  const ScopedVariable columns("COLUMNS", size->cols);
  return newterm(nullptr, stdout, stdin);
}

void SetCursesModes() {
  cbreak();  // keeps Ctrl+Z as a signal
  noecho();
  nonl();
  StopFlowControlAndInterrupts();
  intrflush(stdscr, FALSE);
  // Makes curses send the keypad-transmit string (and take it back at every endwin), so the keys
  // send what terminfo lists. curses never reads a key: every byte goes to the decoder.
  keypad(stdscr, TRUE);
  // curses would otherwise cut an update short when a key is waiting, leaving a stale screen.
  typeahead(-1);
}

bool LocaleIsUtf8() {
  return std::string_view(nl_langinfo(CODESET)) == "UTF-8";
}

}  // namespace quorvel
