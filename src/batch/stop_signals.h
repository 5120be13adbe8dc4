#pragma once

#include <string_view>
#include <vector>

#include <signal.h>

namespace quorvel {

// SIGINT, SIGTERM and SIGHUP during a batch run, while it lives: the run ends by the signal, as
// it would without it, but never in the middle of an output row. A signal that comes while no
// rows are being written ends the process at once; one that comes while WriteWholeRows writes
// ends it once the row being written is whole. A second signal ends it at once. Signals that the
// process was started with ignored stay ignored. One at a time.
class StopSignals {
 public:
  StopSignals();
  ~StopSignals();
  StopSignals(const StopSignals&) = delete;
  StopSignals& operator=(const StopSignals&) = delete;

 private:
  struct Caught {
    int signal;
    struct sigaction previous;
  };
  std::vector<Caught> caught_;
};

// Writes whole rows of CSV, as WriteAll writes, on any thread; when a stop signal has come, what
// is written stops at the end of a row (a line end outside quotes) and the process ends by the
// signal. False, with errno set, when the descriptor takes no more.
bool WriteWholeRows(int fd, std::string_view rows);

}  // namespace quorvel
