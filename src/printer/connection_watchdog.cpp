#include "printer/connection_watchdog.h"

#include <fcntl.h>
#include <linux/tcp.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <system_error>
#include <utility>

#include "base/milliseconds_left.h"

namespace quorvel {

namespace {

using Clock = ConnectionWatchdog::Clock;

bool Readable(int fd) {
  pollfd waiting{fd, POLLIN, 0};
  return ::poll(&waiting, 1, 0) > 0 && (waiting.revents & POLLIN) != 0;
}

// What BytesReceived gives for a socket that does not count what it receives (a local socket, or
// a system that does not say).
constexpr std::uint64_t kNotCounted = UINT64_MAX;

// Every byte the connection has received, read or not.
std::uint64_t BytesReceived(int fd) {
  tcp_info info{};
  socklen_t length = sizeof info;
  if (::getsockopt(fd, IPPROTO_TCP, TCP_INFO, &info, &length) != 0 ||
      length < offsetof(tcp_info, tcpi_bytes_received) + sizeof info.tcpi_bytes_received)
    return kNotCounted;
  return info.tcpi_bytes_received;
}

}  // namespace

ConnectionWatchdog::ConnectionWatchdog(int signalFd) : signalFd_(signalFd) {
  int fds[2];
  if (::pipe2(fds, O_NONBLOCK | O_CLOEXEC) == 0) {
    wakeRead_ = fds[0];
    wakeWrite_ = fds[1];
  }
}

ConnectionWatchdog::~ConnectionWatchdog() {
  {
    const std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  Wake();
  if (thread_.joinable())
    thread_.join();
  Release();
  if (wakeRead_ >= 0) {
    ::close(wakeRead_);
    ::close(wakeWrite_);
  }
}

bool ConnectionWatchdog::Watch(int socketFd, Clock::time_point deadline) {
  struct stat socket {};
  if (socketFd < 0 || wakeRead_ < 0 || ::fstat(socketFd, &socket) != 0)
    return false;
  bool changed = false;
  {
    const std::lock_guard lock(mutex_);
    if (socket_ < 0 || socketId_ != static_cast<std::uint64_t>(socket.st_ino)) {
      changed = true;
      Release();
      socket_ = ::fcntl(socketFd, F_DUPFD_CLOEXEC, 0);
      if (socket_ < 0)
        return false;
      socketId_ = static_cast<std::uint64_t>(socket.st_ino);
      cut_ = Cut::kNone;
      readLimit_ = readAllowance_;  // a new socket counts from nothing
    }
    changed = changed || deadline_ != deadline + untold_;
    deadline_ = deadline + untold_;
    if (!thread_.joinable()) {
      try {
        thread_ = std::thread([this] { Run(); });
      } catch (const std::system_error&) {
        Release();
        return false;
      }
    }
  }
  // libcups calls back every millisecond of silence: the thread is woken only for news.
  if (changed)
    Wake();
  return true;
}

void ConnectionWatchdog::Disarm() {
  {
    const std::lock_guard lock(mutex_);
    Release();
  }
  Wake();
}

void ConnectionWatchdog::EnterLibrary() {
  {
    const std::lock_guard lock(mutex_);
    inLibrary_ = true;
    ++libraryCalls_;
  }
  Wake();
}

void ConnectionWatchdog::LeaveLibrary() {
  const std::lock_guard lock(mutex_);
  inLibrary_ = false;
}

void ConnectionWatchdog::BeginLook() {
  const std::lock_guard lock(mutex_);
  looking_ = true;
  ++looks_;
}

// The new deadline comes in the same step that lets the thread cut again.
void ConnectionWatchdog::EndLook(Clock::time_point deadline) {
  {
    const std::lock_guard lock(mutex_);
    looking_ = false;
    deadline_ = deadline + untold_;
    stopped_.Restart(Clock::now());
  }
  Wake();
}

ConnectionWatchdog::Clock::duration ConnectionWatchdog::Awake() {
  const std::lock_guard lock(mutex_);
  if (looking_)
    return {};
  const Clock::duration stood = stopped_.Awake(Clock::now());
  deadline_ += stood;
  return std::exchange(untold_, {}) + stood;
}

void ConnectionWatchdog::SetLibraryWait(Clock::duration wait) {
  const std::lock_guard lock(mutex_);
  grace_ = wait + kSignalGrace;
}

void ConnectionWatchdog::LimitReading(std::uint64_t bytes) {
  {
    const std::lock_guard lock(mutex_);
    readAllowance_ = bytes;
    const std::uint64_t got = socket_ < 0 ? 0 : BytesReceived(socket_);
    readLimit_ = bytes == 0 || got == kNotCounted ? bytes : got + bytes;
  }
  Wake();
}

ConnectionWatchdog::Cut ConnectionWatchdog::cut() const {
  const std::lock_guard lock(mutex_);
  return cut_;
}

void ConnectionWatchdog::Wake() {
  if (wakeWrite_ >= 0) {
    const char byte = 0;
    // A full pipe already holds a wake.
    [[maybe_unused]] const ssize_t n = ::write(wakeWrite_, &byte, 1);
  }
}

void ConnectionWatchdog::CutNow(Cut why) {
  ::shutdown(socket_, SHUT_RDWR);
  cut_ = why;
}

void ConnectionWatchdog::Release() {
  if (socket_ >= 0)
    ::close(socket_);
  socket_ = -1;
  socketId_ = 0;
}

// A signal counts as waiting for the program once the signal descriptor has been readable for
// the grace with no look of the program's in between, all within one call of libcups', and is
// still readable then: a look drains it, and a look may have come just before the thread took
// notice. Where the socket counts what it receives, the call must be reading a trickle too,
// bytes coming in both halves of the grace: a printer that is silent lets libcups call back, and
// an answer that came whole is read at once, so only a trickle keeps the program from looking.
void ConnectionWatchdog::Run() {
  std::unique_lock lock(mutex_);
  // The signal the thread has seen waiting, if it has: when, the looks and calls of libcups'
  // by then, and the bytes received then and halfway through the grace.
  bool signalSeen = false;
  Clock::time_point seenAt{};
  std::uint64_t looksThen = 0;
  std::uint64_t callsThen = 0;
  std::uint64_t bytesThen = 0;
  std::uint64_t bytesHalfway = 0;
  bool halfway = false;
  bool signalsWatchable = signalFd_ >= 0;
  while (!stopping_) {
    const auto now = Clock::now();
    if (socket_ >= 0 && !looking_) {
      const Clock::duration stood = stopped_.Awake(now);
      deadline_ += stood;
      untold_ += stood;
    }
    const bool armed = socket_ >= 0 && cut_ == Cut::kNone && !looking_ && inLibrary_;
    if (signalSeen && (!armed || looks_ != looksThen || libraryCalls_ != callsThen))
      signalSeen = false;
    if (armed && now >= deadline_) {
      CutNow(Cut::kDeadline);
      continue;
    }
    if (signalSeen && !halfway && now - seenAt >= grace_ / 2) {
      halfway = true;
      bytesHalfway = BytesReceived(socket_);
    }
    if (signalSeen && now - seenAt >= grace_) {
      signalSeen = false;
      const std::uint64_t bytes = BytesReceived(socket_);
      const bool trickling = bytes == kNotCounted || bytesThen == kNotCounted ||
                             bytesHalfway == kNotCounted ||
                             (bytesHalfway > bytesThen && bytes > bytesHalfway);
      if (trickling && Readable(signalFd_)) {
        CutNow(Cut::kSignal);
        continue;
      }
    }
    if (armed && readLimit_ != 0) {
      const std::uint64_t bytes = BytesReceived(socket_);
      if (bytes != kNotCounted && bytes > readLimit_) {
        CutNow(Cut::kTooMuch);
        continue;
      }
    }
    int timeout = -1;
    if (socket_ >= 0) {
      auto until = now + kBeat;
      if (armed)
        until = std::min(until, deadline_);
      if (signalSeen)
        until = std::min(until, seenAt + (halfway ? grace_ : grace_ / 2));
      if (armed && readLimit_ != 0)
        until = std::min(until, now + kCountEvery);
      timeout = static_cast<int>(MillisecondsLeft(until, now).count());
    }
    const bool watchSignals = armed && !signalSeen && signalsWatchable;
    lock.unlock();
    pollfd waiting[2] = {{wakeRead_, POLLIN, 0}, {signalFd_, POLLIN, 0}};
    ::poll(waiting, watchSignals ? 2 : 1, timeout);
    char drained[64];
    while (::read(wakeRead_, drained, sizeof drained) > 0) {
    }
    lock.lock();
    // A descriptor that can no longer be read would wake every poll at once.
    if (watchSignals && (waiting[1].revents & (POLLERR | POLLHUP | POLLNVAL)) != 0) {
      signalsWatchable = false;
    } else if (watchSignals && (waiting[1].revents & POLLIN) != 0 && socket_ >= 0) {
      signalSeen = true;
      seenAt = Clock::now();
      looksThen = looks_;
      callsThen = libraryCalls_;
      bytesThen = BytesReceived(socket_);
      halfway = false;
    }
  }
}

}  // namespace quorvel
