#pragma once

#include <termios.h>

#include <deque>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string_view>
#include <vector>

#include "console/display.h"
#include "console/key_event.h"
#include "console/keyboard.h"
#include "console/screen.h"
#include "keys/key_decoder.h"
#include "terminal/terminal_modes.h"

struct screen;  // the curses SCREEN, kept out of this header so that only this folder sees curses

namespace quorvel {

class CrashGuard;
class CursesOutput;
class SignalPipe;

// Exit status when the terminal goes away under the program: end of input or an I/O error
// (EX_IOERR).
inline constexpr int kTerminalLostStatus = 74;

// The terminal could not be taken over at all (an unknown TERM, for one).
class TerminalError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The console on the terminal of standard input and output, through ncursesw. The screen goes to
// the top-left 80 columns by curses' own minimal update, on 25 rows, or on 24 without its blank
// row 3; key bytes are read here and decoded by KeyDecoder, never by curses, so no key is ever
// mistaken for Esc. Signals arrive through a pipe beside the keys: a stop request ends the run
// with ProgramExit, a resize or a resume draws the screen again, Ctrl+Z suspends. While the
// program runs, pastes come bracketed, Ctrl+C and Ctrl+\ are keys rather than signals, and a
// terminal that answers the query for the kitty keyboard protocol reports keys unambiguously.
// Every way out hands the terminal back as it was found.
class Terminal : public Display, public Keyboard {
 public:
  // Takes over the terminal; throws TerminalError when it cannot be driven.
  Terminal();
  ~Terminal() override;
  Terminal(const Terminal&) = delete;
  Terminal& operator=(const Terminal&) = delete;

  void Present(const Screen& screen) override;
  // The panel goes beside the screen where the terminal has room for it, with the next Present.
  void PresentPanel(PanelPainter painter) override;
  // Drops what arrived while the program was busy. Keys that arrived together while it waited
  // for a key stay: they were typed in answer to what was shown.
  void DiscardTypeAhead() override;
  // Throws ProgramExit when a signal asks the program to stop (with that signal) or the terminal
  // is lost (kTerminalLostStatus).
  KeyEvent ReadKey() override;

  // Acts on the signals that arrived while the program was busy elsewhere (a slow printer), as
  // the key wait would: throws ProgramExit for a stop request, suspends, redraws after a resize.
  void HandlePendingSignals();
  // Readable while a signal waits for HandlePendingSignals.
  int SignalFd() const;

  // Gives the terminal back: its modes, its cursor and its own screen. Later calls do nothing.
  void Restore();

 private:
  // terminal.cpp: taking the terminal over and handing it back.

  // Sends bytes to the terminal past curses, which has sent all it holds by then.
  void Send(std::string_view bytes);
  // Sends a change of the modes and tells the crash guard what undoes the modes now set.
  void SendModes(std::string_view bytes);
  // Ends the run: the terminal is gone (kTerminalLostStatus).
  [[noreturn]] void TerminalLost();

  // terminal_output.cpp: the screen on the terminal.

  // Sends the start-up queries, with the modes that go on with them.
  void SendStartUpQueries();
  // Shows the wanted screen, or the size notice while the terminal is too small.
  void Refresh();
  // Takes the terminal's present size and draws everything afresh.
  void Redraw();

  // terminal_input.cpp: the input loop.

  // Waits for key bytes, a signal or the decoder's deadline, and handles what came.
  void WaitForInput();
  // Reads and decodes the key bytes that have come.
  void ReadInput();
  // Decodes bytes; keys are kept only when `keep` says so, the terminal's answers always count.
  void Decode(std::string_view bytes, bool keep);
  // Queues decoded keys when `keep` says so, and news of a paste under way always.
  void Take(std::vector<KeyEvent>& decoded, bool keep);
  // Acts on the terminal's answers to the start-up queries.
  void HandleReplies();

  // terminal_signals.cpp: job control and the other signals.

  // Acts on the signals that came; returns true when the program was stopped and continued:
  // what was waiting before may be gone.
  bool HandleSignals();

  ::screen* curses_ = nullptr;
  termios shellModes_{};  // as found, to be put back
  std::unique_ptr<SignalPipe> signals_;
  std::unique_ptr<CrashGuard> crashGuard_;
  std::unique_ptr<CursesOutput> output_;
  std::optional<TerminalModes> modes_;
  std::optional<KeyDecoder> decoder_;
  std::deque<KeyEvent> keys_;  // decoded and not yet read
  Screen wanted_;              // what the program last presented
  bool tooSmall_ = false;      // smaller than the screen: the notice shows, keys are ignored
  bool restored_ = false;
};

}  // namespace quorvel
