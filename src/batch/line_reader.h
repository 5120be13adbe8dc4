#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>

namespace quorvel {

// Reads the lines of an open file, in a buffer that never holds more than one line of the
// longest length allowed and one read's worth besides, however long the file or its lines.
class LineReader {
 public:
  enum class Status {
    kLine,     // a line, without its line end (LF or CR LF)
    kTooLong,  // a line longer than the longest allowed; it has been passed over
    kEnd,      // the end of the file
    kError,    // reading failed; error() says why
  };

  // Reads fd, which stays open and owned by the caller. A line may have up to longestLine
  // characters besides its line end.
  LineReader(int fd, std::size_t longestLine);

  // The next line; `line` is valid until the next call.
  Status Next(std::string_view& line);

  // The errno of a failed read.
  int error() const { return error_; }
  // How many bytes of the file have been read so far.
  std::uint64_t bytesRead() const { return bytesRead_; }

 private:
  // Reads more bytes after those held; false at the end of the file or on an error.
  bool Fill();
  // Makes room to read into: moves the unread bytes to the front, or grows the buffer.
  void MakeRoom();
  // Passes over the rest of an overlong line, up to and including its LF.
  Status SkipRestOfLine();
  // The line [begin_, lineEnd) without a CR before its end, checked for length.
  Status Deliver(std::size_t lineEnd, std::string_view& line);

  int fd_;
  std::size_t longestLine_;
  std::size_t largestBuffer_;
  std::unique_ptr<char[]> buffer_;
  std::size_t capacity_;
  std::size_t begin_ = 0;    // the first byte not yet delivered
  std::size_t scanned_ = 0;  // bytes before this are known not to be an LF
  std::size_t end_ = 0;      // past the last byte read
  bool atEnd_ = false;
  int error_ = 0;
  std::uint64_t bytesRead_ = 0;
};

}  // namespace quorvel
