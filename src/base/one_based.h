#pragma once

#include <array>
#include <cstddef>

namespace quorvel {

// A fixed array indexed from 1, as the program numbers its fields and labels. An index outside
// 1..N is a programming error and throws std::out_of_range.
template <typename T, std::size_t N>
struct OneBased {
  std::array<T, N> items{};

  T& operator[](int index) { return items.at(static_cast<std::size_t>(index - 1)); }
  const T& operator[](int index) const { return items.at(static_cast<std::size_t>(index - 1)); }
  static constexpr int size() { return static_cast<int>(N); }

  bool operator==(const OneBased&) const = default;
};

}  // namespace quorvel
