#pragma once

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <memory>
#include <string_view>

namespace quorvel {

// Text written straight into memory by pointer: room is asked for first, then what was written
// is committed. It grows by doubling and, unlike a string, never clears the room it adds.
class OutputText {
 public:
  // Room for `size` more characters, written from the pointer returned.
  char* Reserve(std::size_t size) {
    if (capacity_ - size_ < size)
      Grow(size);
    return data_.get() + size_;
  }
  void Commit(const char* end) { size_ = static_cast<std::size_t>(end - data_.get()); }
  // Empties it, with room for `room` characters at least: room made once, not by doubling, grows
  // by copying nothing, and the memory it leaves untouched costs nothing. An eighth more is made
  // than asked, so that the next slightly larger request finds it.
  void Clear(std::size_t room) {
    size_ = 0;
    if (capacity_ < room) {
      capacity_ = room + room / 8;
      data_.reset(new char[capacity_]);
    }
  }
  std::string_view View() const { return {data_.get(), size_}; }

 private:
  void Grow(std::size_t size) {
    const std::size_t capacity = std::max(2 * capacity_, size_ + size);
    std::unique_ptr<char[]> data(new char[capacity]);
    if (size_ > 0)
      std::memcpy(data.get(), data_.get(), size_);
    data_ = std::move(data);
    capacity_ = capacity;
  }

  std::unique_ptr<char[]> data_;
  std::size_t size_ = 0;
  std::size_t capacity_ = 0;
};

}  // namespace quorvel
