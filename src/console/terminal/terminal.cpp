#include "console/terminal/terminal.h"

#include <curses.h>
#include <langinfo.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <clocale>
#include <csignal>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "console/program_exit.h"
#include "console/terminal/crash_guard.h"
#include "console/terminal/esc_timeout.h"
#include "console/terminal/glyph_table.h"
#include "console/terminal/signal_pipe.h"
#include "console/terminal/size_notice.h"
#include "console/terminal/terminfo_keys.h"

namespace quorvel {
namespace {

constexpr int kInput = STDIN_FILENO;
// curses sets the terminal modes through its output, so they are read and put back there too.
constexpr int kOutput = STDOUT_FILENO;

// The value of a string capability, or empty when the terminal has none.
std::string Capability(const char* name) {
  const char* value = tigetstr(name);
  if (value == nullptr || value == reinterpret_cast<const char*>(-1))
    return {};
  return value;
}

// What a crash must send to give the terminal back: keypad out of transmit mode, the cursor
// visible, the terminal's own screen.
std::string CrashResetBytes() {
  return Capability("rmkx") + Capability("cnorm") + Capability("rmcup");
}

// Why the terminal named by TERM cannot be used.
std::string TerminalTypeProblem(const std::string& problem) {
  const char* type = std::getenv("TERM");
  if (type == nullptr || *type == '\0')
    return "TERM is not set, so the terminal's type is unknown";
  return std::string("the terminal type '") + type + "' (TERM) " + problem;
}

// Whether the character type the user chose is UTF-8, so that glyphs can be sent as they are.
bool LocaleIsUtf8() {
  return std::string_view(nl_langinfo(CODESET)) == "UTF-8";
}

// Milliseconds from now until the deadline, rounded up so that a wait never ends just short of it
// and spins; 0 when it has passed.
int MillisecondsUntil(KeyDecoder::TimePoint deadline) {
  const auto left =
      std::chrono::ceil<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
  return left.count() > 0 ? static_cast<int>(left.count()) : 0;
}

// Ctrl+S would otherwise freeze the screen until Ctrl+Q, which looks like a hung program to
// anyone who presses it by mistake. curses keeps the mode from here on and restores the shell's
// own at the end.
void StopFlowControl() {
  termios modes{};
  if (::tcgetattr(kOutput, &modes) != 0)
    return;
  modes.c_iflag &= ~static_cast<tcflag_t>(IXON);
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
  // The window size the kernel reports is the truth, whatever LINES and COLUMNS say.
  use_tioctl(TRUE);
  curses_ = newterm(nullptr, stdout, stdin);
  if (curses_ == nullptr) {
    signals_.reset();
    throw TerminalError(TerminalTypeProblem("is unknown"));
  }
  try {
    set_term(curses_);
    if (Capability("cup").empty())
      throw TerminalError(TerminalTypeProblem("cannot place the cursor"));
    crashGuard_ = std::make_unique<CrashGuard>(kOutput, shellModes_, CrashResetBytes());
    cbreak();  // keeps Ctrl+C, Ctrl+Z and Ctrl+\ as signals
    noecho();
    nonl();
    StopFlowControl();
    intrflush(stdscr, FALSE);
    // Makes curses send the keypad-transmit string (and take it back at every endwin), so the keys
    // send what terminfo lists. curses never reads a key: every byte goes to the decoder.
    keypad(stdscr, TRUE);
    // curses would otherwise cut an update short when a key is waiting, leaving a stale screen.
    typeahead(-1);
    // The hardware cursor is hidden, so curses need not put it anywhere after an update.
    leaveok(stdscr, TRUE);
    curs_set(0);
    glyphs_ = std::make_unique<GlyphTable>(LocaleIsUtf8());
    decoder_.emplace(TerminfoKeys(), EscTimeout(std::getenv("ESCDELAY")));
    tooSmall_ = LINES < Screen::kRows || COLS < Screen::kCols;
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
    endwin();
    delscreen(curses_);
    curses_ = nullptr;
  }
  crashGuard_.reset();
  signals_.reset();
}

// Keeps the screen for redrawing after a resize or a resume, and shows it when it fits.
void Terminal::Present(const Screen& screen) {
  wanted_ = screen;
  Refresh();
}

// The notice is drawn once per size: keys typed meanwhile change nothing on it.
void Terminal::Refresh() {
  if (!tooSmall_) {
    DrawScreen();
  } else if (!noticeShown_) {
    ShowSizeNotice();
  }
}

// Only cells that changed are handed to curses, and curses sends the terminal only what differs
// from what it shows, so clearing the screen and drawing it again costs no more than the change.
void Terminal::DrawScreen() {
  std::array<cchar_t, Screen::kCols> run;
  for (int row = 1; row <= Screen::kRows; ++row) {
    auto& drawn = drawn_[row - 1];
    const auto changed = [&](int col) {
      return !drawnValid_ || drawn[col - 1] != wanted_.At(row, col);
    };
    for (int col = 1; col <= Screen::kCols;) {
      if (!changed(col)) {
        ++col;
        continue;
      }
      const int first = col;
      int length = 0;
      for (; col <= Screen::kCols && changed(col); ++col) {
        drawn[col - 1] = wanted_.At(row, col);
        run[length++] = (*glyphs_)[drawn[col - 1]];
      }
      // Writes cells without moving the curses cursor, so the bottom-right cell never scrolls.
      mvwadd_wchnstr(stdscr, row - 1, first - 1, run.data(), length);
    }
  }
  drawnValid_ = true;
  wrefresh(stdscr);
}

// Centres the notice on the terminal, whatever its size.
void Terminal::ShowSizeNotice() {
  werase(stdscr);
  const auto lines = SizeNotice(LINES, COLS);
  const int top = (LINES - static_cast<int>(lines.size())) / 2;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const int length = static_cast<int>(lines[i].size());
    mvwaddnstr(stdscr, top + static_cast<int>(i), (COLS - length) / 2, lines[i].c_str(), length);
  }
  drawnValid_ = false;
  noticeShown_ = true;
  wrefresh(stdscr);
}

// After a resize or a resume the terminal's contents are unknown, so everything is sent again.
void Terminal::Redraw() {
  winsize size{};
  if (::ioctl(kOutput, TIOCGWINSZ, &size) == 0 && size.ws_row > 0 && size.ws_col > 0)
    resizeterm(size.ws_row, size.ws_col);
  const bool wasTooSmall = tooSmall_;
  tooSmall_ = LINES < Screen::kRows || COLS < Screen::kCols;
  if (tooSmall_ && !wasTooSmall) {
    keys_.clear();  // keys count only while the program can be seen
    decoder_->Reset();
  }
  werase(stdscr);
  clearok(curscr, TRUE);
  drawnValid_ = false;
  noticeShown_ = false;
  Refresh();
}

// Reads what is already waiting and drops it, without waiting for more.
void Terminal::DiscardTypeAhead() {
  keys_.clear();
  char bytes[4096];
  pollfd input{kInput, POLLIN, 0};
  while (::poll(&input, 1, 0) > 0 && (input.revents & POLLIN) != 0) {
    const ssize_t n = ::read(kInput, bytes, sizeof bytes);
    if (n <= 0 && !(n < 0 && errno == EINTR))
      break;  // a lost terminal is ReadKey's to report
  }
  decoder_->Reset();
}

// Keys decoded from one read wait in order; the next GetKey discards those it does not take.
KeyEvent Terminal::ReadKey() {
  while (keys_.empty())
    WaitForInput();
  KeyEvent key = std::move(keys_.front());
  keys_.pop_front();
  return key;
}

// The one place the program waits: it sleeps in poll until a byte, a signal or the decoder's
// deadline, never spinning.
void Terminal::WaitForInput() {
  int timeout = -1;
  if (const auto deadline = decoder_->Deadline(); deadline && !tooSmall_)
    timeout = MillisecondsUntil(*deadline);
  pollfd fds[2] = {{kInput, POLLIN, 0}, {signals_->fd(), POLLIN, 0}};
  if (::poll(fds, 2, timeout) < 0) {
    if (errno == EINTR)
      return;
    TerminalLost();
  }
  // Signals first: a hang-up reports itself as the signal rather than as the lost input.
  if (fds[1].revents != 0)
    HandleSignals();
  if ((fds[0].revents & POLLIN) != 0)
    ReadInput();
  else if ((fds[0].revents & (POLLHUP | POLLERR | POLLNVAL)) != 0)
    TerminalLost();
  std::vector<KeyEvent> settled;
  decoder_->Tick(std::chrono::steady_clock::now(), settled);
  keys_.insert(keys_.end(), settled.begin(), settled.end());
}

// Decodes one read of key bytes; while the program cannot be seen they are dropped.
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
  if (tooSmall_)
    return;
  std::vector<KeyEvent> decoded;
  decoder_->Feed(std::string_view(bytes, static_cast<std::size_t>(n)),
                 std::chrono::steady_clock::now(), decoded);
  keys_.insert(keys_.end(), decoded.begin(), decoded.end());
}

// Looks at the signal pipe without waiting.
void Terminal::HandlePendingSignals() {
  pollfd pending{signals_->fd(), POLLIN, 0};
  if (::poll(&pending, 1, 0) > 0)
    HandleSignals();
}

// A stop request ends the run at once; a suspension hands the terminal back until the program is
// continued; a resize or a resume draws everything again.
void Terminal::HandleSignals() {
  bool suspended = false;
  bool continued = false;
  bool resized = false;
  for (;;) {
    bool suspend = false;
    for (int signal : signals_->Drain()) {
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
          throw ProgramExit{128 + signal};
      }
    }
    if (!suspend)
      break;
    endwin();
    signals_->StopProcess();
    suspended = true;  // and look again: what arrived while stopped is in the pipe now
  }
  if (continued && !suspended) {
    // Stopped by someone else: the shell may have changed the modes and the screen meanwhile.
    endwin();
  }
  if (suspended || continued) {
    // Nothing from before the pause counts, least of all half a key that would now time out
    // as Esc.
    keys_.clear();
    decoder_->Reset();
  }
  if (suspended || continued || resized)
    Redraw();
}

// Ends the run: there is no one left to answer.
void Terminal::TerminalLost() {
  throw ProgramExit{kTerminalLostStatus};
}

}  // namespace quorvel
