#include "batch/stop_signals.h"

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <stdexcept>

#include "base/end_by_signal.h"
#include "base/ready_io.h"
#include "base/write_all.h"

namespace quorvel {

namespace {

// A handler cannot be handed a context: what it shares with the writing lives in static storage,
// lock-free so that the handler may touch it.
std::atomic<int> stopSignal = 0;  // the signal that asked the run to stop; 0 for none
std::atomic<int> rowWriters = 0;  // the writes of rows under way
std::atomic<bool> installed = false;
static_assert(std::atomic<int>::is_always_lock_free);

constexpr int kStopSignals[] = {SIGINT, SIGTERM, SIGHUP};

void EndIfAsked() {
  if (const int signal = stopSignal.load(); signal != 0)
    EndBySignal(signal);
}

// The writing side reads the flag after it says that it writes, and this side the other way
// round: one of the two always sees the other's.
extern "C" void OnStopSignal(int signal) {
  if (stopSignal.exchange(signal) != 0 || rowWriters.load() == 0)
    EndBySignal(signal);
}

// How much of `rest` completes the row under way, after `written` of text that began at a row's
// start. Output rows are well-formed CSV, so their quotes pair up.
std::size_t RestOfRow(std::string_view written, std::string_view rest) {
  bool quoted = (std::count(written.begin(), written.end(), '"') % 2) != 0;
  if (!quoted && (written.empty() || written.back() == '\n'))
    return 0;
  for (std::size_t i = 0; i < rest.size(); ++i) {
    if (rest[i] == '"')
      quoted = !quoted;
    else if (rest[i] == '\n' && !quoted)
      return i + 1;
  }
  return rest.size();
}

}  // namespace

StopSignals::StopSignals() {
  if (installed.exchange(true))
    throw std::logic_error("only one StopSignals may exist at a time");
  stopSignal = 0;
  for (const int signal : kStopSignals) {
    struct sigaction previous {};
    ::sigaction(signal, nullptr, &previous);
    if (previous.sa_handler == SIG_IGN)
      continue;
    struct sigaction action {};
    action.sa_handler = OnStopSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    ::sigaction(signal, &action, nullptr);
    caught_.push_back({signal, previous});
  }
}

StopSignals::~StopSignals() {
  for (auto it = caught_.rbegin(); it != caught_.rend(); ++it)
    ::sigaction(it->signal, &it->previous, nullptr);
  installed = false;
}

bool WriteWholeRows(int fd, std::string_view rows) {
  rowWriters.fetch_add(1);
  EndIfAsked();
  const std::string_view all = rows;
  while (!rows.empty()) {
    const ssize_t n = WriteWhenReady(fd, rows.data(), rows.size());
    if (n <= 0) {
      if (n == 0)
        errno = EIO;
      rowWriters.fetch_sub(1);
      return false;
    }
    rows.remove_prefix(static_cast<std::size_t>(n));
    if (!rows.empty() && stopSignal.load() != 0) {
      const std::string_view written = all.substr(0, all.size() - rows.size());
      WriteAll(fd, rows.substr(0, RestOfRow(written, rows)));
      EndIfAsked();
    }
  }
  rowWriters.fetch_sub(1);
  EndIfAsked();
  return true;
}

}  // namespace quorvel
