// The terminal's input loop: waiting for key bytes, the Esc timeout or a signal, and decoding what
// came into the keys the program reads.
#include "terminal/terminal.h"

#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "terminal/curses_output.h"
#include "terminal/input_wait.h"
#include "terminal/signal_pipe.h"

namespace quorvel {
namespace {

constexpr int kInput = STDIN_FILENO;

}  // namespace

// Reads what arrived since the last wait without waiting for more. The terminal's answers among
// those bytes still count. Half a key from before cannot be finished by what came meanwhile, so
// the decoder forgets it.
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

// The one place the program waits.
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

// While the program cannot be seen its keys are dropped.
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
  if (const auto cell = decoder_->TakeCellPixels();
      cell && output_->TakeCellAnswer(cell->width, cell->height))
    Refresh();
}

}  // namespace quorvel
