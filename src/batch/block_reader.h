#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace quorvel {

// A run of whole lines of a file, each ended by its LF (the last line of a file gets one if it
// lacks it), to be read from `begin` on.
struct LineBlock {
  std::string data;
  std::size_t begin = 0;
  // The lines, counted from `begin` from 0, that were longer than the longest allowed: each
  // stands in `data` as an empty line.
  std::vector<std::uint32_t> tooLong;
  bool firstOfFile = false;  // its first line is the first of the file
};

// Reads a file in blocks of whole lines, large enough to be worth a thread each and never holding
// more than one block's worth and one longest line besides, however long the file or its lines.
// Waits with poll() on a descriptor that is not ready rather than failing.
class BlockReader {
 public:
  // Reads fd, which stays open and owned by the caller. A line may have up to longestLine
  // characters besides its line end (LF or CR LF).
  BlockReader(int fd, std::size_t blockSize, std::size_t longestLine);

  // The next block into `block`, whose buffer is used again; false at the end of the file or when
  // reading failed (error() then says why).
  bool Next(LineBlock& block);

  int error() const { return error_; }
  // True once every line has been given.
  bool finished() const { return atEnd_ && carry_.empty(); }
  std::uint64_t bytesRead() const { return bytesRead_; }

 private:
  // Appends what one read gives to `to`; the bytes read, 0 at the end, -1 on an error.
  long ReadInto(std::string& to, std::size_t most);
  // Drops the rest of an overlong line up to its LF; what follows it is kept for the next block.
  void SkipRestOfLine();

  int fd_;
  std::size_t blockSize_;
  std::size_t longestLine_;
  bool regularFile_;
  std::string carry_;  // the start of a line whose end has not been read yet
  bool atEnd_ = false;
  bool started_ = false;
  int error_ = 0;
  std::uint64_t bytesRead_ = 0;
};

}  // namespace quorvel
