// Job control and the other signals on the terminal: a stop request ends the run, a suspension
// hands the terminal back until the program is continued, a resize or a resume draws it afresh.
#include "terminal/terminal.h"

#include <curses.h>

#include <csignal>

#include "console/program_exit.h"
#include "terminal/input_wait.h"
#include "terminal/signal_pipe.h"

namespace quorvel {

// Looks at the signal pipe without waiting.
void Terminal::HandlePendingSignals() {
  if (Ready(signals_->fd()))
    HandleSignals();
}

int Terminal::SignalFd() const {
  return signals_->fd();
}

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

}  // namespace quorvel
