#include "batch/output_buffer.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace quorvel {

OutputBuffer::OutputBuffer(int fd) : fd_(fd), buffer_(new char[kCapacity]) {}

void OutputBuffer::Append(std::string_view text) {
  while (!text.empty()) {
    if (size_ == kCapacity)
      Flush();
    const std::size_t piece = std::min(text.size(), kCapacity - size_);
    std::memcpy(buffer_.get() + size_, text.data(), piece);
    size_ += piece;
    text.remove_prefix(piece);
  }
}

// Carries on through signals and short writes; the held bytes are given up either way, so that
// appending never blocks on a descriptor that has failed.
bool OutputBuffer::Flush() {
  std::size_t written = 0;
  while (error_ == 0 && written < size_) {
    const ssize_t n = ::write(fd_, buffer_.get() + written, size_ - written);
    if (n > 0)
      written += static_cast<std::size_t>(n);
    else if (n < 0 && errno != EINTR)
      error_ = errno;
    else if (n == 0)
      error_ = EIO;
  }
  size_ = 0;
  return error_ == 0;
}

}  // namespace quorvel
