/*
 * Shrinks the text by what each write took until none is left.
 */
#include "base/write_all.h"

#include <cerrno>

#include "base/ready_io.h"

namespace quorvel {

bool WriteAll(int fd, std::string_view text) {
  while (!text.empty()) {
    const ssize_t n = WriteWhenReady(fd, text.data(), text.size());
    if (n < 0)
      return false;
    if (n == 0) {
      // A zero count sets no errno of its own.
      errno = EIO;
      return false;
    }
    text.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

}  // namespace quorvel
