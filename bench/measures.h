#pragma once

#include <algorithm>
#include <chrono>
#include <vector>

namespace quorvel::bench {

using Clock = std::chrono::steady_clock;

// A duration as fractional milliseconds.
inline double Milliseconds(Clock::duration d) {
  return std::chrono::duration<double, std::milli>(d).count();
}

// The value below which the given fraction of the values lie.
inline double Percentile(std::vector<double> values, double fraction) {
  std::sort(values.begin(), values.end());
  return values[static_cast<std::size_t>(fraction * static_cast<double>(values.size() - 1))];
}

// The middle value: one slow run from a busy machine does not move it.
inline double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

}  // namespace quorvel::bench
