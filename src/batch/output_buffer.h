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
  // Writes what is held; false when a write fails now or has failed before.
  bool Flush();

  bool failed() const { return error_ != 0; }
  // The errno of the failed write.
  int error() const { return error_; }

 private:
  static constexpr std::size_t kCapacity = 64 * 1024;

  int fd_;
  std::unique_ptr<char[]> buffer_;
  std::size_t size_ = 0;
  int error_ = 0;
};

}  // namespace quorvel
