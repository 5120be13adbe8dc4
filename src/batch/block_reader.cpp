#include "batch/block_reader.h"

#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace quorvel {

namespace {

// The least one read asks for.
constexpr std::size_t kReadSize = 64 * 1024;

const char* LastLineEnd(const std::string& data) {
  return static_cast<const char*>(::memrchr(data.data(), '\n', data.size()));
}

}  // namespace

BlockReader::BlockReader(int fd, std::size_t blockSize, std::size_t longestLine)
    : fd_(fd), blockSize_(blockSize), longestLine_(longestLine) {
  struct stat info {};
  regularFile_ = ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode);
}

long BlockReader::ReadInto(std::string& to, std::size_t most) {
  const std::size_t held = to.size();
  to.resize(held + most);
  while (true) {
    const ssize_t n = ::read(fd_, to.data() + held, most);
    if (n >= 0) {
      to.resize(held + static_cast<std::size_t>(n));
      bytesRead_ += static_cast<std::uint64_t>(n);
      return n;
    }
    if (errno == EAGAIN || errno == EWOULDBLOCK) {
      // A descriptor left non-blocking by whoever gave it: wait until it has something.
      pollfd ready{fd_, POLLIN, 0};
      ::poll(&ready, 1, -1);
    } else if (errno != EINTR) {
      to.resize(held);
      error_ = errno;
      return -1;
    }
  }
}

void BlockReader::SkipRestOfLine() {
  std::string scratch;
  while (true) {
    scratch.clear();
    const long n = ReadInto(scratch, kReadSize);
    if (n <= 0) {
      atEnd_ = n == 0;
      return;
    }
    const auto* lineEnd =
        static_cast<const char*>(std::memchr(scratch.data(), '\n', scratch.size()));
    if (lineEnd != nullptr) {
      carry_.assign(lineEnd + 1,
                    static_cast<std::size_t>(scratch.data() + scratch.size() - lineEnd - 1));
      return;
    }
  }
}

// A regular file is read in full blocks; anything else (a pipe, a terminal) is passed on as soon
// as nothing more is there to be read and a line end has come, so that each line typed or sent
// is answered at once.
bool BlockReader::Next(LineBlock& block) {
  block.data.swap(carry_);
  carry_.clear();
  block.begin = 0;
  block.tooLong.clear();
  block.firstOfFile = !started_;
  started_ = true;
  bool drained = false;  // the last read took everything there was for now
  while (true) {
    const char* lineEnd = LastLineEnd(block.data);
    if (lineEnd != nullptr && (block.data.size() >= blockSize_ || drained || atEnd_))
      break;
    if (lineEnd == nullptr && block.data.size() > longestLine_ + 1) {
      SkipRestOfLine();
      if (error_ != 0)
        return false;
      block.data.assign(1, '\n');
      block.tooLong.push_back(0);
      return true;
    }
    if (atEnd_) {
      if (block.data.empty())
        return false;
      block.data += '\n';
      return true;
    }
    const std::size_t asked =
        std::max(kReadSize, blockSize_ - std::min(blockSize_, block.data.size()));
    const long n = ReadInto(block.data, asked);
    if (n < 0)
      return false;
    atEnd_ = n == 0;
    if (!regularFile_ && static_cast<std::size_t>(n) < asked) {
      pollfd more{fd_, POLLIN, 0};
      drained = ::poll(&more, 1, 0) == 0;
    }
  }
  const char* lineEnd = LastLineEnd(block.data);
  const std::size_t kept = static_cast<std::size_t>(lineEnd - block.data.data()) + 1;
  carry_.assign(block.data, kept, std::string::npos);
  block.data.resize(kept);
  return true;
}

}  // namespace quorvel
