#pragma once

#include <string>
#include <utility>

#include "keys/terminal_reply.h"

namespace quorvel {

// The terminal's own strings (from terminfo) that the mode changes include.
struct TerminalStrings {
  std::string keypadTransmit;  // smkx
  std::string keypadLocal;     // rmkx
  std::string cursorNormal;    // cnorm
  std::string exitScreen;      // rmcup
};

// The modes the program sets beyond curses' own, as the bytes to send at each turn of a run:
// bracketed paste, the kitty keyboard protocol's "disambiguate escape codes" once the terminal
// has said it has it, and the start-up queries. Pure: it sends nothing itself, so the protocol can
// be checked without a terminal.
class TerminalModes {
 public:
  explicit TerminalModes(TerminalStrings strings) : strings_(std::move(strings)) {}

  // The start-up queries, with bracketed paste on: sent once, before the first screen is drawn,
  // so that the answers come back ahead of any key typed in answer to it.
  std::string Start();
  // Whether Start has been sent.
  bool Started() const { return started_; }
  // The modes not set now, once a screen is up (after a pause, for one).
  std::string Enter();
  // Undoes the modes, before curses leaves the program's screen: at a suspension and at the end.
  std::string Leave();
  // After the program is continued: curses does not send the keypad-transmit string again by
  // itself.
  std::string Resume();
  // Takes the terminal's answer to a query; returns what it turns on now.
  std::string Answer(TerminalReply reply);
  // What a crash must send now to give the terminal back: the program's own modes undone, the
  // keypad out of transmit mode, the cursor visible, the terminal's own screen.
  std::string CrashReset() const;

 private:
  TerminalStrings strings_;
  bool started_ = false;           // the start-up queries have been sent
  bool attributesSeen_ = false;    // the device attributes came: no later answer is believed
  bool keyboardProtocol_ = false;  // the terminal implements the kitty keyboard protocol
  bool entered_ = false;           // the program's own modes are set now
};

}  // namespace quorvel
