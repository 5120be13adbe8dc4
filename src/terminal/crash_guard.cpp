#include "terminal/crash_guard.h"

#include <unistd.h>

#include <algorithm>
#include <array>
#include <csignal>
#include <cstring>
#include <stdexcept>

namespace quorvel {
namespace {

constexpr std::array kCrashSignals = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};
constexpr std::size_t kHandlerStackSize = 64 * 1024;

// What the handler needs, prepared in full before it is installed: a handler may only make
// async-signal-safe calls, so nothing is computed there.
struct Restore {
  int ttyFd = -1;
  termios shellModes{};
  std::array<char, 256> bytes{};
  std::size_t length = 0;
  std::array<struct sigaction, kCrashSignals.size()> previous{};
};
Restore restore;
bool armed = false;

// Restores the terminal, then dies of the same signal by its default action.
extern "C" void RestoreAndDie(int signal) {
  ::tcsetattr(restore.ttyFd, TCSAFLUSH, &restore.shellModes);
  std::size_t done = 0;
  while (done < restore.length) {
    const ssize_t n = ::write(restore.ttyFd, restore.bytes.data() + done, restore.length - done);
    if (n <= 0)
      break;  // nothing else can be tried from here
    done += static_cast<std::size_t>(n);
  }
  // The handler was installed with SA_RESETHAND and SA_NODEFER: the disposition is the default
  // again and the signal is not blocked, so this ends the process at once.
  ::raise(signal);
}

}  // namespace

// Stores what the handler needs and installs it for every crash signal.
CrashGuard::CrashGuard(int ttyFd, const termios& shellModes, const std::string& resetBytes) {
  if (armed)
    throw std::logic_error("only one CrashGuard may exist at a time");
  restore.ttyFd = ttyFd;
  restore.shellModes = shellModes;
  restore.length = std::min(resetBytes.size(), restore.bytes.size());
  std::memcpy(restore.bytes.data(), resetBytes.data(), restore.length);
  armed = true;

  handlerStack_ = std::make_unique<char[]>(kHandlerStackSize);
  stack_t stack{};
  stack.ss_sp = handlerStack_.get();
  stack.ss_size = kHandlerStackSize;
  ::sigaltstack(&stack, &previousStack_);

  struct sigaction action {};
  action.sa_handler = RestoreAndDie;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESETHAND | SA_NODEFER | SA_ONSTACK;
  for (std::size_t i = 0; i < kCrashSignals.size(); ++i)
    ::sigaction(kCrashSignals[i], &action, &restore.previous[i]);
}

// The crash signals are held back meanwhile, so that a handler never sends half of each.
void CrashGuard::SetResetBytes(const std::string& resetBytes) {
  sigset_t crashes;
  sigemptyset(&crashes);
  for (int signal : kCrashSignals)
    sigaddset(&crashes, signal);
  sigset_t previous;
  ::sigprocmask(SIG_BLOCK, &crashes, &previous);
  restore.length = std::min(resetBytes.size(), restore.bytes.size());
  std::memcpy(restore.bytes.data(), resetBytes.data(), restore.length);
  ::sigprocmask(SIG_SETMASK, &previous, nullptr);
}

// Puts back the dispositions and the signal stack that were there before.
CrashGuard::~CrashGuard() {
  for (std::size_t i = 0; i < kCrashSignals.size(); ++i)
    ::sigaction(kCrashSignals[i], &restore.previous[i], nullptr);
  ::sigaltstack(&previousStack_, nullptr);
  armed = false;
}

}  // namespace quorvel
