#pragma once

#include <csignal>
#include <vector>

namespace quorvel {

// Turns asynchronous signals into bytes on a pipe that the key loop polls beside the terminal, so
// that everything a signal asks for (stop, redraw, suspend) happens in ordinary code and never in
// a handler. One instance at a time: a handler can reach only static storage.
class SignalPipe {
 public:
  // Catches each of `signals`; a signal that the parent left ignored (nohup, a shell without job
  // control) stays ignored, except SIGWINCH and SIGCONT, which are harmless to catch.
  explicit SignalPipe(std::vector<int> signals);
  ~SignalPipe();
  SignalPipe(const SignalPipe&) = delete;
  SignalPipe& operator=(const SignalPipe&) = delete;

  // The read end, to poll for POLLIN.
  int fd() const { return readFd_; }
  // The signals that arrived since the last call, oldest first; empty when none did.
  std::vector<int> TakeSignals();
  // Stops the process as the terminal's suspend key would by default, and returns once it has
  // been continued.
  void StopProcess();

 private:
  struct Caught {
    int signal;
    struct sigaction previous;
  };

  int readFd_ = -1;
  int writeFd_ = -1;
  std::vector<Caught> caught_;
};

}  // namespace quorvel
