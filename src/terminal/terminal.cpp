#include "terminal/terminal.h"

#include <curses.h>
#include <langinfo.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <clocale>
#include <csignal>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/write_all.h"
#include "console/program_exit.h"
#include "keys/esc_timeout.h"
#include "terminal/crash_guard.h"
#include "terminal/curses_output.h"
#include "terminal/input_wait.h"
#include "terminal/signal_pipe.h"
#include "terminal/terminal_problem.h"
#include "terminal/terminfo_capability.h"

namespace quorvel {
namespace {

constexpr int kInput = STDIN_FILENO;
// curses sets the terminal modes through its output, so they are read and put back there too.
constexpr int kOutput = STDOUT_FILENO;

// The value of a string capability, or empty when the terminal has none.
std::string Capability(const char* name) {
  const char* value = TerminfoString(name);
  return value == nullptr ? std::string() : std::string(value);
}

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

// Whether the character type the user chose is UTF-8, so that glyphs can be sent as they are.
bool LocaleIsUtf8() {
  return std::string_view(nl_langinfo(CODESET)) == "UTF-8";
}

// Ctrl+S would otherwise freeze the screen until Ctrl+Q, which looks like a hung program to
// anyone who presses it by mistake; Ctrl+C and Ctrl+\ would end the run and lose the entries,
// which only Esc on the entry screen may do. So all three become keys, while Ctrl+Z still
// suspends. curses keeps the modes from here on and restores the shell's own at the end.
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

// Sets the terminal up for the whole run: modes, keypad, hidden cursor, signals, key strings.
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

// Keeps the screen for redrawing after a resize or a resume, and shows it when it fits. The
// start-up queries go out before the first screen is drawn, so that the answers come back ahead
// of any key typed in answer to it.
void Terminal::Present(const Screen& screen) {
  wanted_ = screen;
  if (!modes_->Started())
    SendStartUpQueries();
  Refresh();
}

void Terminal::PresentPanel(PanelPainter painter) {
  output_->SetPanel(std::move(painter));
}

void Terminal::SendStartUpQueries() {
  SendModes(modes_->Start());
}

// The notice is drawn once per size. The modes are set once the first screen is up, in the
// program's own screen, whose keyboard mode they concern.
void Terminal::Refresh() {
  if (!tooSmall_) {
    output_->Draw(wanted_);
  } else if (!output_->NoticeShown()) {
    output_->ShowSizeNotice();
  }
  SendModes(modes_->Enter());
}

// After a resize or a resume the terminal's contents are unknown, so everything is sent again.
void Terminal::Redraw() {
  output_->TakeWindowSize();
  const bool wasTooSmall = tooSmall_;
  tooSmall_ = output_->TooSmall();
  if (tooSmall_ != wasTooSmall) {
    // Keys count only while the program can be seen, and half a key from while it could not
    // must not be finished by what comes next.
    keys_.clear();
    decoder_->Reset();
  }
  output_->Clear();
  Refresh();
}

// Reads what arrived since the last wait and drops its keys, without waiting for more. The
// terminal's answers among those bytes still count. Half a key from before cannot be finished by
// what came meanwhile, so the decoder forgets it.
void Terminal::DiscardTypeAhead() {
  char bytes[4096];
  bool discarded = false;
  while (Readable(kInput)) {
    const ssize_t n = ::read(kInput, bytes, sizeof bytes);
    if (n < 0 && errno == EINTR)
      continue;
    if (n <= 0)
      break;  // a lost terminal is ReadKey's to report
    Decode(std::string_view(bytes, static_cast<std::size_t>(n)), false);
    discarded = true;
  }
  if (discarded)
    decoder_->Reset();
}

// Keys decoded from one read wait in order: they arrived together while the program waited.
KeyEvent Terminal::ReadKey() {
  while (keys_.empty())
    WaitForInput();
  KeyEvent key = std::move(keys_.front());
  keys_.pop_front();
  return key;
}

// The one place the program waits: until a byte, a signal or the decoder's deadline.
void Terminal::WaitForInput() {
  std::optional<KeyDecoder::TimePoint> deadline;
  if (!tooSmall_)
    deadline = decoder_->Deadline();
  const Wakeup wakeup = quorvel::WaitForInput(kInput, signals_->fd(), deadline);
  if (wakeup.interrupted)
    return;
  if (wakeup.failed)
    TerminalLost();
  // Signals first: a hang-up reports itself as the signal rather than as the lost input. After a
  // pause the shell may have read what was waiting, so the wait starts again rather than block
  // in a read.
  if (wakeup.signals && HandleSignals())
    return;
  if (wakeup.input)
    ReadInput();
  else if (wakeup.inputGone)
    TerminalLost();
  std::vector<KeyEvent> settled;
  decoder_->Tick(std::chrono::steady_clock::now(), settled);
  Take(settled, !tooSmall_);
}

// Decodes one read of key bytes; while the program cannot be seen its keys are dropped.
void Terminal::ReadInput() {
  char bytes[4096];
  const ssize_t n = ::read(kInput, bytes, sizeof bytes);
  if (n == 0)
    TerminalLost();
  if (n < 0) {
    if (errno == EINTR || errno == EAGAIN)
      return;
    TerminalLost();
  }
  Decode(std::string_view(bytes, static_cast<std::size_t>(n)), !tooSmall_);
}

// Even bytes whose keys are dropped go through the decoder, so that the rest of a paste or an
// answer is never read as keys.
void Terminal::Decode(std::string_view bytes, bool keep) {
  std::vector<KeyEvent> decoded;
  decoder_->Feed(bytes, std::chrono::steady_clock::now(), decoded);
  HandleReplies();
  Take(decoded, keep);
}

// News of a paste under way counts even while keys do not, so that its notice stands on the
// screen as soon as it can be seen and goes when the paste is over.
void Terminal::Take(std::vector<KeyEvent>& decoded, bool keep) {
  for (KeyEvent& event : decoded) {
    if (keep || event.pasteWait != PasteWait::kNone)
      keys_.push_back(std::move(event));
  }
}

void Terminal::HandleReplies() {
  for (TerminalReply reply : decoder_->TakeReplies())
    SendModes(modes_->Answer(reply));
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

// Looks at the signal pipe without waiting.
void Terminal::HandlePendingSignals() {
  if (Ready(signals_->fd()))
    HandleSignals();
}

int Terminal::SignalFd() const {
  return signals_->fd();
}

// A stop request ends the run at once; a suspension hands the terminal back until the program is
// continued; a resize or a resume draws everything again.
bool Terminal::HandleSignals() {
  bool suspended = false;
  bool continued = false;
  bool resized = false;
  for (;;) {
    bool suspend = false;
    for (int signal : signals_->TakeSignals()) {
      switch (signal) {
        case SIGTSTP:
          suspend = true;
          break;
        case SIGCONT:
          continued = true;
          break;
        case SIGWINCH:
          resized = true;
          break;
        default:  // SIGINT, SIGTERM, SIGHUP, SIGQUIT
          throw ProgramExit{128 + signal, signal};
      }
    }
    if (!suspend)
      break;
    SendModes(modes_->Leave());
    endwin();
    signals_->StopProcess();
    suspended = true;  // and look again: what arrived while stopped is in the pipe now
  }
  if (continued && !suspended) {
    // Stopped by someone else: the shell may have changed the modes and the screen meanwhile.
    SendModes(modes_->Leave());
    endwin();
  }
  const bool paused = suspended || continued;
  if (paused) {
    // Nothing from before the pause counts, least of all half a key that would now time out
    // as Esc.
    keys_.clear();
    decoder_->Reset();
  }
  if (paused || resized)
    Redraw();
  if (paused && modes_->Started())
    SendModes(modes_->Resume());
  return paused;
}

// Ends the run: there is no one left to answer.
void Terminal::TerminalLost() {
  throw ProgramExit{kTerminalLostStatus};
}

}  // namespace quorvel
