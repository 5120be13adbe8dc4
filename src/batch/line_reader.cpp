#include "batch/line_reader.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace quorvel {

namespace {

// What one read asks for; also the buffer's first size.
constexpr std::size_t kReadSize = 64 * 1024;

}  // namespace

// The buffer starts small and grows only for long lines, up to a longest line, its CR LF and
// one read.
LineReader::LineReader(int fd, std::size_t longestLine)
    : fd_(fd),
      longestLine_(longestLine),
      largestBuffer_(longestLine + 2 + kReadSize),
      buffer_(new char[kReadSize]),
      capacity_(kReadSize) {}

bool LineReader::Fill() {
  if (atEnd_ || error_ != 0)
    return false;
  MakeRoom();
  while (true) {
    const ssize_t n = ::read(fd_, buffer_.get() + end_, capacity_ - end_);
    if (n > 0) {
      end_ += static_cast<std::size_t>(n);
      bytesRead_ += static_cast<std::uint64_t>(n);
      return true;
    }
    if (n == 0) {
      atEnd_ = true;
      return false;
    }
    if (errno != EINTR) {
      error_ = errno;
      return false;
    }
  }
}

void LineReader::MakeRoom() {
  if (begin_ > 0) {
    std::memmove(buffer_.get(), buffer_.get() + begin_, end_ - begin_);
    end_ -= begin_;
    scanned_ -= begin_;
    begin_ = 0;
  }
  if (end_ < capacity_)
    return;
  const std::size_t grown = std::min(capacity_ * 2, largestBuffer_);
  std::unique_ptr<char[]> larger(new char[grown]);
  std::memcpy(larger.get(), buffer_.get(), end_);
  buffer_ = std::move(larger);
  capacity_ = grown;
}

LineReader::Status LineReader::SkipRestOfLine() {
  while (true) {
    const char* newline =
        static_cast<const char*>(std::memchr(buffer_.get() + begin_, '\n', end_ - begin_));
    if (newline != nullptr) {
      begin_ = scanned_ = static_cast<std::size_t>(newline - buffer_.get()) + 1;
      return Status::kTooLong;
    }
    begin_ = scanned_ = end_ = 0;  // nothing of the line is kept
    if (!Fill())
      return error_ != 0 ? Status::kError : Status::kTooLong;
  }
}

LineReader::Status LineReader::Deliver(std::size_t lineEnd, std::string_view& line) {
  std::size_t length = lineEnd - begin_;
  if (length > 0 && buffer_[lineEnd - 1] == '\r')
    --length;
  line = std::string_view(buffer_.get() + begin_, length);
  return length > longestLine_ ? Status::kTooLong : Status::kLine;
}

// A line is found by its LF; without one, more is read until the line is known to be too long.
// The last line of a file may lack its LF.
LineReader::Status LineReader::Next(std::string_view& line) {
  while (true) {
    const char* newline =
        static_cast<const char*>(std::memchr(buffer_.get() + scanned_, '\n', end_ - scanned_));
    if (newline != nullptr) {
      const std::size_t lineEnd = static_cast<std::size_t>(newline - buffer_.get());
      const Status status = Deliver(lineEnd, line);
      begin_ = scanned_ = lineEnd + 1;
      return status;
    }
    scanned_ = end_;
    // The longest line may still be followed by CR and LF.
    if (end_ - begin_ > longestLine_ + 1)
      return SkipRestOfLine();
    if (!Fill()) {
      if (error_ != 0)
        return Status::kError;
      if (begin_ == end_)
        return Status::kEnd;
      const Status status = Deliver(end_, line);
      begin_ = scanned_ = end_;
      return status;
    }
  }
}

}  // namespace quorvel
