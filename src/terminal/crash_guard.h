#pragma once

#include <signal.h>
#include <termios.h>

#include <memory>
#include <string>

namespace quorvel {

// For the signals that end the program on a crash (SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT):
// gives the terminal its modes back and leaves the program's screen, then lets the signal take
// its default action, so a crash never leaves the user's terminal unusable. One instance at a
// time: a handler can reach only static storage.
class CrashGuard {
 public:
  // `ttyFd` is the terminal, `shellModes` the modes to put back, `resetBytes` what the terminal
  // must be sent to show its own screen and cursor again (kept short: a fixed buffer holds it).
  CrashGuard(int ttyFd, const termios& shellModes, const std::string& resetBytes);
  ~CrashGuard();
  // Replaces what the terminal is sent on a crash, as the modes the program set change.
  void SetResetBytes(const std::string& resetBytes);
  CrashGuard(const CrashGuard&) = delete;
  CrashGuard& operator=(const CrashGuard&) = delete;

 private:
  // A stack of its own for the handler, so that a crash from stack exhaustion is caught too.
  std::unique_ptr<char[]> handlerStack_;
  stack_t previousStack_{};
};

}  // namespace quorvel
