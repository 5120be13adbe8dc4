#include "console/terminal/terminal.h"

#include <curses.h>
#include <langinfo.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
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

// Asks whether the terminal implements the kitty keyboard protocol, then for the primary device
// attributes, which every terminal answers: an answer to the second without one to the first
// means the protocol is not there. Neither answer is waited for.
constexpr std::string_view kQueries = "\x1b[?u\x1b[c";
constexpr std::string_view kPasteOn = "\x1b[?2004h";
constexpr std::string_view kPasteOff = "\x1b[?2004l";
// The kitty keyboard protocol's "disambiguate escape codes", pushed on the terminal's stack of
// keyboard modes and popped again, so the mode the shell had comes back.
constexpr std::string_view kPushDisambiguate = "\x1b[>1u";
constexpr std::string_view kPopKeyboardMode = "\x1b[<u";

// What undoes the program's own modes: the keyboard mode first, as the screen it belongs to is
// still shown, then bracketed paste.
std::string LeaveModesBytes(bool keyboardProtocol) {
  return std::string(keyboardProtocol ? kPopKeyboardMode : "") + std::string(kPasteOff);
}

// What a crash must send to give the terminal back: the program's own modes undone, keypad out
// of transmit mode, the cursor visible, the terminal's own screen.
std::string CrashResetBytes(bool keyboardProtocol) {
  return LeaveModesBytes(keyboardProtocol) + Capability("rmkx") + Capability("cnorm") +
         Capability("rmcup");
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
    crashGuard_ = std::make_unique<CrashGuard>(kOutput, shellModes_, CrashResetBytes(false));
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
    // Where the hardware cursor can be hidden, curses need not put it anywhere after an update;
    // where it cannot, it stands at the caret of the field being edited.
    cursorHidden_ = curs_set(0) != ERR;
    leaveok(stdscr, cursorHidden_ ? TRUE : FALSE);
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
    LeaveModes();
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

// The notice is drawn once per size: keys typed meanwhile change nothing on it. The modes are set
// once the first screen is up, in the program's own screen, whose keyboard mode they concern.
void Terminal::Refresh() {
  if (!queried_) {
    // Before anything is drawn, so that the answers come back ahead of any key typed in answer to
    // the screen. Bracketed paste goes on with them; the keyboard mode waits for its answer.
    queried_ = true;
    modesEntered_ = true;
    Send(std::string(kPasteOn) + std::string(kQueries));
    UpdateCrashReset();
  }
  if (!tooSmall_) {
    DrawScreen();
  } else if (!noticeShown_) {
    ShowSizeNotice();
  }
  EnterModes();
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
  if (!cursorHidden_)
    wmove(stdscr, wanted_.CursorRow() - 1, std::min(wanted_.CursorCol(), Screen::kCols) - 1);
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
  if (tooSmall_ != wasTooSmall) {
    // Keys count only while the program can be seen, and half a key from while it could not
    // must not be finished by what comes next.
    keys_.clear();
    decoder_->Reset();
  }
  werase(stdscr);
  clearok(curscr, TRUE);
  drawnValid_ = false;
  noticeShown_ = false;
  Refresh();
}

// Reads what arrived since the last wait and drops its keys, without waiting for more. The
// terminal's answers among those bytes still count. Half a key from before cannot be finished by
// what came meanwhile, so the decoder forgets it.
void Terminal::DiscardTypeAhead() {
  char bytes[4096];
  bool discarded = false;
  pollfd input{kInput, POLLIN, 0};
  while (::poll(&input, 1, 0) > 0 && (input.revents & POLLIN) != 0) {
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
  // Signals first: a hang-up reports itself as the signal rather than as the lost input. After a
  // pause the shell may have read what was waiting, so the wait starts again rather than block
  // in a read.
  if (fds[1].revents != 0 && HandleSignals())
    return;
  if ((fds[0].revents & POLLIN) != 0)
    ReadInput();
  else if ((fds[0].revents & (POLLHUP | POLLERR | POLLNVAL)) != 0)
    TerminalLost();
  std::vector<KeyEvent> settled;
  decoder_->Tick(std::chrono::steady_clock::now(), settled);
  if (!tooSmall_)
    keys_.insert(keys_.end(), settled.begin(), settled.end());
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
  if (keep)
    keys_.insert(keys_.end(), decoded.begin(), decoded.end());
}

// An answer to the keyboard-protocol query turns the protocol on; one that comes after the device
// attributes answers no query of ours.
void Terminal::HandleReplies() {
  for (KeyDecoder::Reply reply : decoder_->TakeReplies()) {
    if (reply == KeyDecoder::Reply::kDeviceAttributes) {
      attributesSeen_ = true;
    } else if (!attributesSeen_ && !keyboardProtocol_) {
      keyboardProtocol_ = true;
      if (modesEntered_)
        Send(kPushDisambiguate);
      UpdateCrashReset();
    }
  }
}

// A failed write leaves the terminal as it is; losing it is the key wait's to report.
void Terminal::Send(std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = ::write(kOutput, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR)
      continue;
    if (n <= 0)
      return;
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
}

// Bracketed paste, and the keyboard mode once the terminal has said it has one.
void Terminal::EnterModes() {
  if (modesEntered_)
    return;
  modesEntered_ = true;
  Send(std::string(kPasteOn) + std::string(keyboardProtocol_ ? kPushDisambiguate : ""));
  UpdateCrashReset();
}

// Undone before curses leaves the program's screen, at the end and at every pause.
void Terminal::LeaveModes() {
  if (!modesEntered_)
    return;
  modesEntered_ = false;
  Send(LeaveModesBytes(keyboardProtocol_));
  UpdateCrashReset();
}

void Terminal::UpdateCrashReset() {
  if (crashGuard_)
    crashGuard_->SetResetBytes(CrashResetBytes(keyboardProtocol_ && modesEntered_));
}

// Looks at the signal pipe without waiting.
void Terminal::HandlePendingSignals() {
  pollfd pending{signals_->fd(), POLLIN, 0};
  if (::poll(&pending, 1, 0) > 0)
    HandleSignals();
}

// A stop request ends the run at once; a suspension hands the terminal back until the program is
// continued; a resize or a resume draws everything again.
bool Terminal::HandleSignals() {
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
          throw ProgramExit{128 + signal, signal};
      }
    }
    if (!suspend)
      break;
    LeaveModes();
    endwin();
    signals_->StopProcess();
    suspended = true;  // and look again: what arrived while stopped is in the pipe now
  }
  if (continued && !suspended) {
    // Stopped by someone else: the shell may have changed the modes and the screen meanwhile.
    LeaveModes();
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
  if (paused && queried_) {
    // curses does not send the keypad-transmit string again by itself.
    Send(Capability("smkx"));
    EnterModes();
  }
  return paused;
}

// Ends the run: there is no one left to answer.
void Terminal::TerminalLost() {
  throw ProgramExit{kTerminalLostStatus};
}

}  // namespace quorvel
