/*
 * Wraps poll for the key loop: one call that sleeps and sorts out what woke it, and two that only
 * look, with a zero timeout.
 */
#include "terminal/input_wait.h"

#include <poll.h>

#include <cerrno>

#include "base/milliseconds_left.h"

namespace quorvel {

Wakeup WaitForInput(int input, int signals,
                    std::optional<std::chrono::steady_clock::time_point> deadline) {
  // A negative timeout makes poll wait without limit.
  const int timeout = deadline ? static_cast<int>(MillisecondsLeft(*deadline).count()) : -1;
  pollfd fds[2] = {{input, POLLIN, 0}, {signals, POLLIN, 0}};
  Wakeup wakeup;
  if (::poll(fds, 2, timeout) < 0) {
    (errno == EINTR ? wakeup.interrupted : wakeup.failed) = true;
    return wakeup;
  }
  wakeup.signals = fds[1].revents != 0;
  wakeup.input = (fds[0].revents & POLLIN) != 0;
  // poll reports these three unasked, and POLLHUP can come together with POLLIN, so both flags may
  // be set while last bytes remain.
  wakeup.inputGone = (fds[0].revents & (POLLHUP | POLLERR | POLLNVAL)) != 0;
  return wakeup;
}

bool Ready(int fd) {
  pollfd pending{fd, POLLIN, 0};
  return ::poll(&pending, 1, 0) > 0;
}

bool Readable(int fd) {
  pollfd pending{fd, POLLIN, 0};
  // A hang-up alone makes poll return 1, hence the POLLIN test.
  return ::poll(&pending, 1, 0) > 0 && (pending.revents & POLLIN) != 0;
}

}  // namespace quorvel
