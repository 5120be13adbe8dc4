#include "base/end_by_signal.h"

#include <pthread.h>
#include <signal.h>
#include <unistd.h>

namespace quorvel {

void EndBySignal(int signal) {
  struct sigaction standard {};
  standard.sa_handler = SIG_DFL;
  sigemptyset(&standard.sa_mask);
  ::sigaction(signal, &standard, nullptr);
  sigset_t only;
  sigemptyset(&only);
  sigaddset(&only, signal);
  ::pthread_sigmask(SIG_UNBLOCK, &only, nullptr);
  ::raise(signal);
  // Reached only for a signal whose default is to do nothing: end as the number says.
  ::_exit(128 + signal);
}

}  // namespace quorvel
