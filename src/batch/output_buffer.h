#pragma once

#include <cstddef>
#include <memory>
#include <string_view>

namespace quorvel {

// Collects output for a file descriptor and writes it in large pieces. After a write has failed
// everything more is dropped, and failed() says so.
class OutputBuffer {
 public:
  explicit OutputBuffer(int fd);

  void Append(std::string_view text);
  void Append(char c) {
    if (size_ == kCapacity)
      Flush();
    buffer_[size_++] = c;
  }
  // Room for `size` more bytes, at most the capacity: write them there, then pass their end to
  // Commit.
  char* Reserve(std::size_t size) {
    if (kCapacity - size_ < size)
      Flush();
    return buffer_.get() + size_;
  }
  void Commit(const char* end) { size_ = static_cast<std::size_t>(end - buffer_.get()); }

  // Writes what is held; false when a write fails now or has failed before.
  bool Flush();

  bool failed() const { return error_ != 0; }
  static constexpr std::size_t kCapacity = 64 * 1024;
  // The errno of the failed write.
  int error() const { return error_; }

 private:
  int fd_;
  std::unique_ptr<char[]> buffer_;
  std::size_t size_ = 0;
  int error_ = 0;
};

}  // namespace quorvel
