#pragma once

#include <string_view>

namespace quorvel {

// Writes all of `text` to `fd`, carrying on through signals and short writes and waiting with
// poll() while a non-blocking descriptor is full (WriteWhenReady); false, with errno set, when the
// descriptor takes no more. (The crash guard has a loop of its own, which a signal handler may
// run.)
bool WriteAll(int fd, std::string_view text);

}  // namespace quorvel
