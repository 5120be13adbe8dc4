#pragma once

#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

namespace quorvel {

// A printing system of the tests' own: cupsd in a temporary folder with its own configuration,
// spool, cache, state and logs, listening on 127.0.0.1 at a free port, and a backend of its own
// that appends each job to a file named by its queue. The machine's own printing system is never
// asked or changed: every client command runs with CUPS_SERVER, CUPS_SERVERROOT and HOME pointing
// here.
class PrivateCupsd {
 public:
  // Starts the scheduler, with any further lines for its cupsd.conf; when it cannot, running()
  // is false and whyNot() says why.
  explicit PrivateCupsd(std::string moreConfiguration = {});
  // Stops the scheduler by its process id and removes the folder.
  ~PrivateCupsd();
  PrivateCupsd(const PrivateCupsd&) = delete;
  PrivateCupsd& operator=(const PrivateCupsd&) = delete;

  bool running() const { return pid_ > 0; }
  const std::string& whyNot() const { return whyNot_; }
  int port() const { return port_; }
  // host:port, as CUPS_SERVER takes it.
  std::string server() const { return "127.0.0.1:" + std::to_string(port_); }
  const std::filesystem::path& folder() const { return folder_; }

  // NAME=value entries that point a client at this scheduler and nowhere else.
  std::vector<std::string> ClientEnvironment() const;
  // Sets the same in this process, for libcups in the tests themselves.
  void PointThisProcessHere() const;

  // Runs a client program (lpadmin, lpoptions, cupsreject...) against this scheduler; true when
  // it succeeds. `extraEnvironment` entries come on top of ClientEnvironment().
  bool Run(const std::vector<std::string>& command,
           const std::vector<std::string>& extraEnvironment = {}) const;
  // Adds a raw queue, accepting and enabled, whose jobs go to its own file.
  bool AddQueue(const std::string& name) const;

  // Every byte the queue's printer received, all jobs one after another.
  std::string Printed(const std::string& queue) const;
  // The titles of the jobs the queue's printer received, in order.
  std::vector<std::string> JobTitles(const std::string& queue) const;
  // What the scheduler logged of the requests it was sent. It logs a request after answering it,
  // so a line may be missing still when the answer has come: ask the scheduler for states instead.
  std::string AccessLog() const;
  // Waits until the queue's printer has received `count` jobs; false at the timeout.
  bool WaitForJobs(const std::string& queue, std::size_t count,
                   std::chrono::milliseconds timeout = std::chrono::seconds(10)) const;

  // Stops the scheduler and starts it again on the same port, with its queues.
  void Stop();
  bool Start();

 private:
  bool WriteConfiguration();

  std::string moreConfiguration_;
  std::filesystem::path folder_;
  int port_ = 0;
  pid_t pid_ = -1;
  std::string whyNot_;
};

// True when the tests run under CI, where nothing may be skipped.
bool InContinuousIntegration();

}  // namespace quorvel

// Skips the test, saying why, when the scheduler did not start; under CI that is a failure.
#define QUORVEL_REQUIRE_SCHEDULER(cupsd)                                 \
  do {                                                                   \
    if (!(cupsd).running()) {                                            \
      if (::quorvel::InContinuousIntegration())                          \
        FAIL() << "no private scheduler under CI: " << (cupsd).whyNot(); \
      GTEST_SKIP() << "no private scheduler: " << (cupsd).whyNot();      \
    }                                                                    \
  } while (false)
