#include "terminal/signal_pipe.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <stdexcept>
#include <system_error>

namespace quorvel {
namespace {

// The write end for the handler. A handler cannot be handed a context, so this one value lives
// in static storage; it is set before any handler is installed and cleared after the last is gone.
volatile std::sig_atomic_t handlerWriteFd = -1;

// Records the signal as one byte; a full pipe already holds enough to wake the loop.
extern "C" void WriteSignalByte(int signal) {
  const int savedErrno = errno;
  const unsigned char byte = static_cast<unsigned char>(signal);
  [[maybe_unused]] const ssize_t written = ::write(handlerWriteFd, &byte, 1);
  errno = savedErrno;
}

// Signals whose ignored state a parent may have chosen on purpose.
bool MayBeLeftIgnored(int signal) {
  return signal != SIGWINCH && signal != SIGCONT;
}

}  // namespace

// Makes the pipe (non-blocking at both ends, closed in children) and installs the handlers.
SignalPipe::SignalPipe(std::vector<int> signals) {
  if (handlerWriteFd != -1)
    throw std::logic_error("only one SignalPipe may exist at a time");
  int fds[2];
  if (::pipe2(fds, O_NONBLOCK | O_CLOEXEC) != 0)
    throw std::system_error(errno, std::system_category(), "cannot create the signal pipe");
  readFd_ = fds[0];
  writeFd_ = fds[1];
  handlerWriteFd = writeFd_;

  for (int signal : signals) {
    struct sigaction previous {};
    ::sigaction(signal, nullptr, &previous);
    if (previous.sa_handler == SIG_IGN && MayBeLeftIgnored(signal))
      continue;
    struct sigaction action {};
    action.sa_handler = WriteSignalByte;
    sigemptyset(&action.sa_mask);
    // Restarting keeps blocking calls elsewhere (the printer's writes) from failing with EINTR;
    // the key loop is woken by the pipe, not by the interruption.
    action.sa_flags = SA_RESTART;
    ::sigaction(signal, &action, nullptr);
    caught_.push_back({signal, previous});
  }
}

// Puts back the dispositions found at construction and closes the pipe.
SignalPipe::~SignalPipe() {
  for (auto it = caught_.rbegin(); it != caught_.rend(); ++it)
    ::sigaction(it->signal, &it->previous, nullptr);
  handlerWriteFd = -1;
  ::close(readFd_);
  ::close(writeFd_);
}

// Reads every byte waiting in the pipe.
std::vector<int> SignalPipe::TakeSignals() {
  std::vector<int> signals;
  unsigned char bytes[64];
  for (;;) {
    const ssize_t n = ::read(readFd_, bytes, sizeof bytes);
    if (n > 0) {
      signals.insert(signals.end(), bytes, bytes + n);
      continue;
    }
    if (n < 0 && errno == EINTR)
      continue;
    return signals;  // empty (EAGAIN) or broken: nothing more to learn either way
  }
}

// Lets SIGTSTP take its default action for one delivery, then catches it again.
void SignalPipe::StopProcess() {
  struct sigaction standard {};
  standard.sa_handler = SIG_DFL;
  sigemptyset(&standard.sa_mask);
  struct sigaction ours {};
  ::sigaction(SIGTSTP, &standard, &ours);
  ::raise(SIGTSTP);  // returns after SIGCONT, or at once when the kernel discards the stop
  ::sigaction(SIGTSTP, &ours, nullptr);
}

}  // namespace quorvel
