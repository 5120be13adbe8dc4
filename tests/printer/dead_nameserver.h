#pragma once

#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "printer/private_cupsd.h"

namespace quorvel {

// A nameserver that takes every query and never answers, as on a laptop that has left the office
// network, and the only one a process sees once inside: on 127.0.0.1:53 of a network of its own,
// named by a resolv.conf bound over /etc/resolv.conf in a mount namespace of its own (with an
// nsswitch.conf that asks the hosts file, then DNS). A name looked up in there is neither found
// nor refused until the resolver gives up, after 30 s. A child process holds the namespaces and
// the nameserver's sockets, for programs to enter; it is ended by its pid with the object, or with
// the test process. A child of the test's own makes the same for itself (a process of qemu-user's
// has threads, and so cannot enter another's). Making them takes root (unshare and mount); the
// machine's own network and files are untouched.
class DeadNameserver {
 public:
  DeadNameserver();
  ~DeadNameserver();
  DeadNameserver(const DeadNameserver&) = delete;
  DeadNameserver& operator=(const DeadNameserver&) = delete;

  bool ready() const { return holder_ > 0; }
  const std::string& whyNot() const { return whyNot_; }

  // The command that runs the program, with its arguments, in there.
  std::vector<std::string> Command(const std::vector<std::string>& program) const;
  // In a child process just forked: moves it into namespaces of its own with a nameserver of the
  // same kind, which WaitForQuery waits on from then on. True when they are made.
  bool MakeHere() const;
  // Waits for a query to come in after the last one waited for; false at the timeout.
  bool WaitForQuery(std::chrono::milliseconds timeout);

 private:
  std::filesystem::path folder_;
  pid_t holder_ = -1;
  int queries_ = -1;    // the nameserver's UDP socket, which nobody but this ever reads
  int channelIn_ = -1;  // where the sockets of the nameservers made come
  int channelOut_ = -1;
  std::string resolv_;
  std::string nsswitch_;
  std::string nsenter_;
  std::string whyNot_;
};

}  // namespace quorvel

// Skips the test, saying why, when no dead nameserver can be made; under CI that is a failure.
#define QUORVEL_REQUIRE_DEAD_NAMESERVER(nameserver)                         \
  do {                                                                      \
    if (!(nameserver).ready()) {                                            \
      if (::quorvel::InContinuousIntegration())                             \
        FAIL() << "no dead nameserver under CI: " << (nameserver).whyNot(); \
      GTEST_SKIP() << "no dead nameserver: " << (nameserver).whyNot();      \
    }                                                                       \
  } while (false)
