#pragma once

#include <string_view>

namespace quorvel {

// Writes all of text to fd, carrying on through signals and short writes, and waiting with
// poll() while a descriptor left non-blocking by whoever gave it is full. Returns 0, or the
// errno of the write that failed.
int WriteWhole(int fd, std::string_view text);

}  // namespace quorvel
