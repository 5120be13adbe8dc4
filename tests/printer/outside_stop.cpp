#include "printer/outside_stop.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

namespace quorvel {

OutsideStop::OutsideStop(std::chrono::milliseconds length) {
  int go[2];
  int done[2];
  if (::pipe2(go, O_CLOEXEC) != 0)
    return;
  if (::pipe2(done, O_CLOEXEC | O_NONBLOCK) != 0) {
    ::close(go[0]);
    ::close(go[1]);
    return;
  }
  const timespec pause{static_cast<time_t>(length.count() / 1000),
                       static_cast<long>(length.count() % 1000) * 1'000'000};
  const timespec aMoment{0, kMoment.count() * 1'000'000};
  const pid_t parent = ::getpid();
  const pid_t child = ::fork();
  if (child == 0) {
    // Only system calls: this process may have other threads.
    char byte = 0;
    if (::read(go[0], &byte, 1) == 1) {
      ::nanosleep(&aMoment, nullptr);
      ::kill(parent, SIGSTOP);
      ::nanosleep(&pause, nullptr);
      ::kill(parent, SIGCONT);
      [[maybe_unused]] const ssize_t n = ::write(done[1], &byte, 1);
    }
    ::_exit(0);
  }
  ::close(go[0]);
  ::close(done[1]);
  go_ = go[1];
  done_ = done[0];
  child_ = child;
}

OutsideStop::~OutsideStop() {
  if (go_ >= 0)
    ::close(go_);  // a child never started ends at once
  if (child_ > 0)
    ::waitpid(child_, nullptr, 0);
  if (done_ >= 0)
    ::close(done_);
}

void OutsideStop::Start() {
  const char byte = 0;
  started_ = ::write(go_, &byte, 1) == 1;
}

bool OutsideStop::Over() {
  char byte = 0;
  if (!over_ && ::read(done_, &byte, 1) == 1)
    over_ = true;
  return over_;
}

}  // namespace quorvel
