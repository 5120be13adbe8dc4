#include "batch/block_reader.h"

#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "base/ready_io.h"

namespace quorvel {

namespace {

// The least one read asks for.
constexpr std::size_t kReadSize = 64 * 1024;

// How far past a block's size its last line end is looked for, by places.
constexpr std::size_t kEndWindow = 4 * 1024;

const char* LastLineEnd(const std::string& data) {
  return static_cast<const char*>(::memrchr(data.data(), '\n', data.size()));
}

}  // namespace

BlockReader::BlockReader(int fd, std::size_t blockSize, std::size_t longestLine, bool placesOnly)
    : fd_(fd), blockSize_(blockSize), longestLine_(longestLine) {
  struct stat info {};
  regularFile_ = ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode);
  if (regularFile_ && placesOnly && info.st_size > 0) {
    const off_t at = ::lseek(fd, 0, SEEK_CUR);
    byPlaces_ = at >= 0;
    offset_ = static_cast<std::uint64_t>(std::max<off_t>(at, 0));
  }
}

BlockReader::~BlockReader() {
  if (byPlaces_)
    ::lseek(fd_, static_cast<off_t>(offset_), SEEK_SET);
}

int ReadLines(LineBlock& block) {
  if (block.fd < 0)
    return 0;
  block.data.resize(block.size);
  std::size_t done = 0;
  int error = 0;
  while (done < block.size) {
    const ssize_t n = ::pread(block.fd, block.data.data() + done, block.size - done,
                              static_cast<off_t>(block.offset + done));
    if (n > 0) {
      done += static_cast<std::size_t>(n);
    } else if (n == 0) {
      break;  // the file was cut short while it was read
    } else if (errno != EINTR) {
      error = errno;
      break;
    }
  }
  block.data.resize(done);
  // A file changed while it was read may leave a line without its end.
  if (!block.data.empty() && block.data.back() != '\n')
    block.data += '\n';
  block.fd = -1;
  return error;
}

long BlockReader::ReadInto(std::string& to, std::size_t most) {
  const std::size_t held = to.size();
  to.resize(held + most);
  const ssize_t n = ReadWhenReady(fd_, to.data() + held, most);
  if (n < 0) {
    to.resize(held);
    error_ = errno;
    return -1;
  }
  to.resize(held + static_cast<std::size_t>(n));
  bytesRead_ += static_cast<std::uint64_t>(n);
  return n;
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

bool BlockReader::Next(LineBlock& block) {
  block.fd = -1;
  if (byPlaces_ && carry_.empty() && !atEnd_) {
    if (PlaceNext(block))
      return true;
    if (atEnd_ || error_ != 0)
      return false;
    // A long line at the block's end: read through from its start.
    if (::lseek(fd_, static_cast<off_t>(offset_), SEEK_SET) < 0) {
      error_ = errno;
      return false;
    }
    const bool given = ReadNext(block);
    const off_t at = ::lseek(fd_, 0, SEEK_CUR);
    if (at < 0) {
      error_ = errno;
      return false;
    }
    offset_ = static_cast<std::uint64_t>(at) - carry_.size();
    if (!atEnd_)
      carry_.clear();
    bytesRead_ = offset_;
    return given;
  }
  const bool given = ReadNext(block);
  // By places, only what was left of a block read through at the file's end comes here.
  if (byPlaces_ && given) {
    const off_t at = ::lseek(fd_, 0, SEEK_CUR);
    offset_ = at < 0 ? offset_ : static_cast<std::uint64_t>(at) - carry_.size();
    bytesRead_ = offset_;
  }
  return given;
}

// The block ends at the first line end from its size on, found by reading a little there.
bool BlockReader::PlaceNext(LineBlock& block) {
  block.data.clear();
  block.begin = 0;
  block.tooLong.clear();
  block.firstOfFile = !started_;
  block.last = false;
  char window[kEndWindow];
  const std::uint64_t from = offset_ + blockSize_ - 1;
  ssize_t n;
  do {
    n = ::pread(fd_, window, sizeof window, static_cast<off_t>(from));
  } while (n < 0 && errno == EINTR);
  if (n < 0) {
    error_ = errno;
    return false;
  }
  std::uint64_t end;
  const auto* lineEnd =
      static_cast<const char*>(std::memchr(window, '\n', static_cast<std::size_t>(n)));
  if (lineEnd != nullptr) {
    end = from + static_cast<std::uint64_t>(lineEnd - window) + 1;
  } else if (n > 0 && static_cast<std::size_t>(n) < sizeof window) {
    // The file ends within the window, where the reading ended.
    end = from + static_cast<std::uint64_t>(n);
    atEnd_ = true;
  } else {
    // A long line, or the file ends before the window, at a place that only reading finds.
    return false;
  }
  started_ = true;
  block.fd = fd_;
  block.offset = offset_;
  block.size = static_cast<std::size_t>(end - offset_);
  offset_ = end;
  bytesRead_ = end;
  return true;
}

// A regular file is read in full blocks; anything else (a pipe, a terminal) is passed on as soon
// as nothing more is there to be read and a line end has come, so that each line typed or sent
// is answered at once.
bool BlockReader::ReadNext(LineBlock& block) {
  block.data.swap(carry_);
  carry_.clear();
  block.begin = 0;
  block.tooLong.clear();
  block.firstOfFile = !started_;
  block.last = false;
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
