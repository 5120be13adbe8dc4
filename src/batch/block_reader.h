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
  // Nothing of the file comes after it: a quote still open at its end is never closed. A block
  // the reader gives may be the last without saying so.
  bool last = false;
  // Lines of a regular file not read yet, `size` bytes from `offset` of `fd`, when `fd` is not
  // -1: ReadLines reads them into `data`.
  int fd = -1;
  std::uint64_t offset = 0;
  std::size_t size = 0;

  // The bytes of the block, read or not.
  std::size_t Bytes() const { return fd < 0 ? data.size() : size; }
};

// Reads the lines that a block was given as a place of its file into its data, on any thread,
// each ended by its LF as BlockReader gives them; the error number when reading failed, else 0.
int ReadLines(LineBlock& block);

// Reads a file in blocks of whole lines, large enough to be worth a thread each and never holding
// more than one block's worth and one longest line besides, however long the file or its lines.
// Waits with poll() on a descriptor that is not ready rather than failing. With `placesOnly`, the
// blocks of a regular file are given as places in it where that can be done by reading only
// around their ends, so that the threads that compute them read them too: the copying out of the
// page cache is shared between them, not done by one. A file is read to its end whatever size
// it claims: one that claims none (as those of /proc and /sys do) is read through, and the end of
// any other is where reading it ends. A block ends at a line end, which may stand inside quotes:
// the records are the processing's to find.
class BlockReader {
 public:
  // Reads fd, which stays open and owned by the caller. A line may have up to longestLine
  // characters besides its line end (LF or CR LF).
  BlockReader(int fd, std::size_t blockSize, std::size_t longestLine, bool placesOnly = false);
  // A file read by places is left with its offset after the last line given, as reading it
  // through would.
  ~BlockReader();
  BlockReader(const BlockReader&) = delete;
  BlockReader& operator=(const BlockReader&) = delete;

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
  // The next block read through, from the file's offset.
  bool ReadNext(LineBlock& block);
  // The next block as a place in the file, found by reading around its end; false when its end
  // is not near (a long line), to be read through then.
  bool PlaceNext(LineBlock& block);

  int fd_;
  std::size_t blockSize_;
  std::size_t longestLine_;
  bool regularFile_;
  bool byPlaces_ = false;
  std::uint64_t offset_ = 0;  // by places: where the next line begins
  std::string carry_;         // the start of a line whose end has not been read yet
  bool atEnd_ = false;
  bool started_ = false;
  int error_ = 0;
  std::uint64_t bytesRead_ = 0;
};

}  // namespace quorvel
