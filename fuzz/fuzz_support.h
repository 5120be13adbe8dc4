#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

namespace quorvel::fuzz {

// Reads a fuzz input front to back; past its end every read gives zeros, so any input is valid.
class ByteReader {
 public:
  ByteReader(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}

  bool AtEnd() const { return next_ >= size_; }
  std::uint8_t Byte() { return AtEnd() ? 0 : data_[next_++]; }
  // Up to `count` bytes, fewer at the end of the input.
  std::string Bytes(std::size_t count) {
    const std::size_t taken = AtEnd() ? 0 : std::min(count, size_ - next_);
    std::string bytes(reinterpret_cast<const char*>(data_ + next_), taken);
    next_ += taken;
    return bytes;
  }
  // Eight bytes as the bit pattern of a double (little end first).
  std::uint64_t Word() {
    std::uint64_t word = 0;
    for (int i = 0; i < 8; ++i)
      word |= std::uint64_t{Byte()} << (8 * i);
    return word;
  }

 private:
  const std::uint8_t* data_;
  std::size_t size_;
  std::size_t next_ = 0;
};

// Bytes with the unprintable ones spelt out, for the report of a failed check.
inline std::string Printable(std::string_view bytes) {
  std::string text;
  for (unsigned char c : bytes) {
    if (c >= 32 && c <= 126 && c != '\\') {
      text.push_back(static_cast<char>(c));
    } else {
      char escaped[8];
      std::snprintf(escaped, sizeof escaped, "\\x%02x", c);
      text += escaped;
    }
  }
  return text;
}

// Ends the run with a report when a property fails, so that libFuzzer keeps the input. The
// details are put into words only then.
template <typename Details>
void Require(bool holds, std::string_view property, Details details) {
  if (holds)
    return;
  const std::string text = details();
  std::fprintf(stderr, "\nproperty failed: %.*s\n%s\n", static_cast<int>(property.size()),
               property.data(), text.c_str());
  std::abort();
}

inline void Require(bool holds, std::string_view property) {
  Require(holds, property, [] { return std::string(); });
}

}  // namespace quorvel::fuzz
