#include "printer/host_lookup.h"

#include <fcntl.h>
#include <pthread.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <mutex>
#include <system_error>
#include <thread>
#include <utility>

namespace quorvel {

// What the lookup's thread and the program share; the last of them to let go frees it, and with
// it whatever an abandoned lookup found.
struct HostLookup::Shared {
  Shared() {
    int fds[2];
    if (::pipe2(fds, O_NONBLOCK | O_CLOEXEC) == 0) {
      endedRead = fds[0];
      endedWrite = fds[1];
    }
  }
  ~Shared() {
    if (endedRead >= 0) {
      ::close(endedRead);
      ::close(endedWrite);
    }
  }
  Shared(const Shared&) = delete;
  Shared& operator=(const Shared&) = delete;

  int endedRead = -1;
  int endedWrite = -1;
  std::mutex mutex;
  bool ended = false;
  Addresses found;
};

namespace {

// The resolver's thread takes none of the signals sent to the process: they are the program's to
// act on, and its handlers are best run where the program waits for them. A fault of the
// thread's own still reaches the crash guard.
class SignalsBlocked {
 public:
  SignalsBlocked() {
    sigset_t sent;
    ::sigfillset(&sent);
    for (const int own : {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT, SIGTRAP, SIGSYS})
      ::sigdelset(&sent, own);
    ::pthread_sigmask(SIG_BLOCK, &sent, &previous_);
  }
  ~SignalsBlocked() { ::pthread_sigmask(SIG_SETMASK, &previous_, nullptr); }
  SignalsBlocked(const SignalsBlocked&) = delete;
  SignalsBlocked& operator=(const SignalsBlocked&) = delete;

 private:
  sigset_t previous_;
};

}  // namespace

HostLookup::HostLookup(const std::string& host, int port) : shared_(std::make_shared<Shared>()) {
  if (shared_->endedRead < 0)
    return;
  try {
    // The thread starts with the mask it is created under.
    const SignalsBlocked blocked;
    std::thread([shared = shared_, host, service = std::to_string(port)] {
      addrinfo hints{};
      hints.ai_family = AF_UNSPEC;
      hints.ai_socktype = SOCK_STREAM;
      hints.ai_flags = AI_NUMERICSERV;
      addrinfo* found = nullptr;
      const int error = ::getaddrinfo(host.c_str(), service.c_str(), &hints, &found);
      {
        const std::lock_guard lock(shared->mutex);
        shared->found.reset(error == 0 ? found : nullptr);
        shared->ended = true;
      }
      const char byte = 0;
      [[maybe_unused]] const ssize_t n = ::write(shared->endedWrite, &byte, 1);
    }).detach();
    started_ = true;
  } catch (const std::system_error&) {
  }
}

// An unfinished lookup is left to end by itself.
HostLookup::~HostLookup() = default;

int HostLookup::fd() const {
  return shared_->endedRead;
}

bool HostLookup::ended() const {
  const std::lock_guard lock(shared_->mutex);
  return shared_->ended;
}

HostLookup::Addresses HostLookup::Take() {
  const std::lock_guard lock(shared_->mutex);
  return std::move(shared_->found);
}

}  // namespace quorvel
