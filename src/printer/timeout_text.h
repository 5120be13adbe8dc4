#pragma once

#include <chrono>
#include <string>

namespace quorvel {

// A timeout as the user would say it: whole seconds when it is some, else milliseconds.
inline std::string TimeoutText(std::chrono::milliseconds timeout) {
  if (timeout.count() % 1000 == 0)
    return std::to_string(timeout.count() / 1000) + " s";
  return std::to_string(timeout.count()) + " ms";
}

}  // namespace quorvel
