/*
 * Both calls share one loop that tries the transfer first and looks at errno only when it fails.
 */
#include "base/ready_io.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>

namespace quorvel {

namespace {

template <typename Transfer>
ssize_t WhenReady(int fd, short events, Transfer transfer) {
  while (true) {
    const ssize_t n = transfer();
    if (n >= 0)
      return n;
    if (errno == EAGAIN || errno == EWOULDBLOCK) {
      // The result of poll is not looked at: interrupted or not, the next transfer tells what
      // became of the descriptor.
      pollfd ready{fd, events, 0};
      ::poll(&ready, 1, -1);
    } else if (errno != EINTR) {
      return -1;
    }
  }
}

}  // namespace

ssize_t ReadWhenReady(int fd, void* buffer, std::size_t size) {
  return WhenReady(fd, POLLIN, [&] { return ::read(fd, buffer, size); });
}

ssize_t WriteWhenReady(int fd, const void* data, std::size_t size) {
  return WhenReady(fd, POLLOUT, [&] { return ::write(fd, data, size); });
}

}  // namespace quorvel
