#pragma once

#include <sys/types.h>

#include <chrono>

namespace quorvel {

// Stops this process from outside, as kill -STOP from a shell does, for a while, then continues
// it (kill -CONT): a child process does both, so that nothing in this process runs meanwhile,
// and says when it is over.
class OutsideStop {
 public:
  // How long after Start the stop comes: long enough for a port that started it in a look at the
  // signals to be waiting again, as a stop from outside finds it.
  static constexpr std::chrono::milliseconds kMoment{50};

  explicit OutsideStop(std::chrono::milliseconds length);
  ~OutsideStop();
  OutsideStop(const OutsideStop&) = delete;
  OutsideStop& operator=(const OutsideStop&) = delete;

  bool ready() const { return child_ > 0; }
  // Has the child stop this process, kMoment from now.
  void Start();
  bool started() const { return started_; }
  // True once the child has continued this process.
  bool Over();

 private:
  pid_t child_ = -1;
  int go_ = -1;    // written to start
  int done_ = -1;  // readable once over
  bool started_ = false;
  bool over_ = false;
};

}  // namespace quorvel
