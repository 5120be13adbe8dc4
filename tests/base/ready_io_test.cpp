/*
 * Checks on real pipes that ReadWhenReady and WriteWhenReady wait while a descriptor is not ready,
 * and hand back other errors. In the first two tests the writer runs on a second thread while the
 * test's own thread reads, and the results are compared after the join. The last test needs no
 * pipe, since descriptor -1 fails at once with EBADF.
 */
#include "base/ready_io.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <thread>

namespace quorvel {
namespace {

// A pipe whose both ends are non-blocking, as a caller may hand them over.
struct NonBlockingPipe {
  int read = -1;
  int write = -1;
  NonBlockingPipe() {
    int fds[2];
    EXPECT_EQ(::pipe2(fds, O_NONBLOCK | O_CLOEXEC), 0);
    read = fds[0];
    write = fds[1];
  }
  ~NonBlockingPipe() {
    ::close(read);
    ::close(write);
  }
};

TEST(ReadyIo, AWriteToAFullNonBlockingDescriptorWaitsUntilItTakesMore) {
  NonBlockingPipe pipe;
  const std::string chunk(4096, 'x');
  std::size_t full = 0;
  ssize_t n;
  while ((n = ::write(pipe.write, chunk.data(), chunk.size())) > 0)
    full += static_cast<std::size_t>(n);
  ASSERT_EQ(errno, EAGAIN);
  ssize_t written = -1;
  std::thread writer([&] { written = WriteWhenReady(pipe.write, "end", 3); });
  std::string drained;
  char buffer[4096];
  // The three bytes of "end" fit only after earlier ones are read, so the loop counts past `full`
  // to take them too.
  while (drained.size() < full + 3) {
    n = ReadWhenReady(pipe.read, buffer, sizeof buffer);
    ASSERT_GT(n, 0);
    drained.append(buffer, static_cast<std::size_t>(n));
  }
  writer.join();
  EXPECT_EQ(written, 3);
  EXPECT_EQ(drained.substr(full), "end");
}

TEST(ReadyIo, AReadOfAnEmptyNonBlockingDescriptorWaitsForWhatComesAndTheEnd) {
  NonBlockingPipe pipe;
  std::thread writer([&] {
    EXPECT_EQ(WriteWhenReady(pipe.write, "row\n", 4), 4);
    ::close(pipe.write);
    // Keeps the destructor from closing the same descriptor number a second time.
    pipe.write = -1;
  });
  char buffer[16];
  std::string read;
  ssize_t n;
  while ((n = ReadWhenReady(pipe.read, buffer, sizeof buffer)) > 0)
    read.append(buffer, static_cast<std::size_t>(n));
  writer.join();
  EXPECT_EQ(n, 0);
  EXPECT_EQ(read, "row\n");
}

TEST(ReadyIo, AnErrorOtherThanNotReadyIsReturned) {
  char buffer[1];
  EXPECT_EQ(ReadWhenReady(-1, buffer, 1), -1);
  EXPECT_EQ(errno, EBADF);
  EXPECT_EQ(WriteWhenReady(-1, "x", 1), -1);
  EXPECT_EQ(errno, EBADF);
}

}  // namespace
}  // namespace quorvel
