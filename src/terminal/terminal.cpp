#include "terminal/terminal.h"

#include <curses.h>
#include <unistd.h>

#include <clocale>
#include <csignal>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "base/write_all.h"
#include "console/program_exit.h"
#include "keys/esc_timeout.h"
#include "terminal/crash_guard.h"
#include "terminal/curses_output.h"
#include "terminal/curses_start.h"
#include "terminal/signal_pipe.h"
#include "terminal/terminal_problem.h"
#include "terminal/terminfo_capability.h"

namespace quorvel {
namespace {

// curses sets the terminal modes through its output, so they are read and put back there too.
constexpr int kOutput = STDOUT_FILENO;

// The value of a string capability, or empty when the terminal has none.
std::string Capability(const char* name) {
  const char* value = TerminfoString(name);
  return value == nullptr ? std::string() : std::string(value);
}

}  // namespace

Terminal::Terminal() {
  if (::tcgetattr(kOutput, &shellModes_) != 0)
    throw TerminalError("standard output is not a terminal");
  // Only the character type: numbers are formatted the same in every locale.
  std::setlocale(LC_CTYPE, "");
  // Caught before curses starts, so that curses installs no handlers of its own: nothing may draw
  // from a handler.
  signals_ = std::make_unique<SignalPipe>(
      std::vector<int>{SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGTSTP, SIGCONT, SIGWINCH});
  curses_ = StartCurses();
  if (curses_ == nullptr) {
    signals_.reset();
    throw TerminalError(CursesStartProblem());
  }
  try {
    set_term(curses_);
    if (Capability("cup").empty())
      throw TerminalError(TerminalTypeProblem("cannot place the cursor"));
    modes_.emplace(TerminalStrings{Capability("smkx"), Capability("rmkx"), Capability("cnorm"),
                                   Capability("rmcup")});
    crashGuard_ = std::make_unique<CrashGuard>(kOutput, shellModes_, modes_->CrashReset());
    SetCursesModes();
    output_ = std::make_unique<CursesOutput>(LocaleIsUtf8());
    decoder_.emplace(TerminfoKeys(), EscTimeout(std::getenv("ESCDELAY")));
    tooSmall_ = output_->TooSmall();
  } catch (...) {
    Restore();
    throw;
  }
}

// A run that ends by an exception still hands the terminal back.
Terminal::~Terminal() {
  Restore();
}

// Ends curses first, while the signal pipe and the crash guard still stand, so that nothing can
// interrupt the hand-back half done.
void Terminal::Restore() {
  if (restored_)
    return;
  restored_ = true;
  if (curses_ != nullptr) {
    if (modes_)
      SendModes(modes_->Leave());
    endwin();
    delscreen(curses_);
    curses_ = nullptr;
  }
  crashGuard_.reset();
  signals_.reset();
}

// A failed write leaves the terminal as it is; losing it is the key wait's to report.
void Terminal::Send(std::string_view bytes) {
  WriteAll(kOutput, bytes);
}

// The bytes that undo the modes change only with the modes, so only a change is passed on.
void Terminal::SendModes(std::string_view bytes) {
  if (bytes.empty())
    return;
  Send(bytes);
  if (crashGuard_)
    crashGuard_->SetResetBytes(modes_->CrashReset());
}

// There is no one left to answer.
void Terminal::TerminalLost() {
  throw ProgramExit{kTerminalLostStatus};
}

}  // namespace quorvel
