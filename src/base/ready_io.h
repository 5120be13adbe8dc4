#pragma once

#include <sys/types.h>

#include <cstddef>

namespace quorvel {

// One read or write on a descriptor that whoever gave it may have left non-blocking: carried on
// through signals, and waited on with poll() while the descriptor is not ready, so that such a
// descriptor reads and writes as a blocking one does. What read(2) or write(2) returns, but never
// -1 for EINTR, EAGAIN or EWOULDBLOCK.
ssize_t ReadWhenReady(int fd, void* buffer, std::size_t size);
ssize_t WriteWhenReady(int fd, const void* data, std::size_t size);

}  // namespace quorvel
