// What a user waits for before the first key, and what it costs the machine: the time from
// starting the calculator on a pseudo-terminal to its complete entry screen and its peak resident
// memory by then, beside the least curses program drawing the same screen, in runs that take
// turns so that both see the same machine; and `quorvel --batch` with nothing to read, the whole
// cost of a run that computes nothing, beside a program that does nothing. It also names the shared
// libraries the calculator has loaded by its first screen that the yardstick does without.
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "measures.h"
#include "support/entry_screen_picture.h"
#include "support/pty_harness.h"

namespace {

using quorvel::kEntryScreen;
using quorvel::PtySession;
using quorvel::bench::Clock;
using quorvel::bench::Median;
using quorvel::bench::Milliseconds;

constexpr int kRuns = 41;
constexpr double kTargetStartupRatio = 1.2;
constexpr double kTargetExtraPeakKiB = 1024;
constexpr double kTargetBatchMilliseconds = 1.5;
constexpr double kTargetBatchPeakKiB = 3 * 1024;

// The libraries the yardstick may load, by the start of their names: the dynamic loader, the C
// library, ncursesw and its terminfo library.
constexpr std::string_view kYardstickLibraries[] = {"ld-", "libc.so", "libncursesw.so",
                                                    "libtinfo.so"};

bool YardstickMayLoad(const std::string& library) {
  return std::any_of(std::begin(kYardstickLibraries), std::end(kYardstickLibraries),
                     [&](std::string_view start) { return library.starts_with(start); });
}

// The file names of the shared libraries mapped into a running process.
std::set<std::string> LoadedLibraries(pid_t pid) {
  std::set<std::string> names;
  std::ifstream maps("/proc/" + std::to_string(pid) + "/maps");
  for (std::string line; std::getline(maps, line);) {
    const std::size_t slash = line.rfind('/');
    if (slash == std::string::npos || line.find(".so", slash) == std::string::npos)
      continue;
    names.insert(line.substr(slash + 1));
  }
  return names;
}

// One start of a program on an 80x25 terminal, up to its complete entry screen, and what it holds
// then.
struct ScreenRun {
  double milliseconds = 0;
  double peakKiB = 0;
  std::set<std::string> libraries;
};

ScreenRun StartScreen(const std::string& program) {
  const auto start = Clock::now();
  PtySession session(program, {});
  if (!session.WaitForPicture(kEntryScreen)) {
    std::fprintf(stderr, "%s never showed the entry screen:\n%s", program.c_str(),
                 session.Picture().c_str());
    std::exit(1);
  }
  ScreenRun run;
  run.milliseconds = Milliseconds(Clock::now() - start);
  run.peakKiB = static_cast<double>(session.PeakMemoryKiB());
  run.libraries = LoadedLibraries(session.pid());
  session.Signal(SIGTERM);
  session.WaitExit();
  return run;
}

// One run without a terminal, its input empty and its output to /dev/null, from fork to its end.
struct PlainRun {
  double milliseconds = 0;
  double peakKiB = 0;
  int status = -1;
};

PlainRun RunPlain(const char* program, const char* argument) {
  const auto start = Clock::now();
  const pid_t pid = ::fork();
  if (pid == 0) {
    const int null = ::open("/dev/null", O_RDWR);
    ::dup2(null, STDIN_FILENO);
    ::dup2(null, STDOUT_FILENO);
    ::execl(program, program, argument, static_cast<char*>(nullptr));
    ::_exit(127);
  }
  int status = 0;
  rusage usage{};
  ::wait4(pid, &status, 0, &usage);
  PlainRun run;
  run.milliseconds = Milliseconds(Clock::now() - start);
  run.peakKiB = static_cast<double>(usage.ru_maxrss);  // in KiB
  run.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  return run;
}

const char* Verdict(bool met) {
  return met ? "met" : "MISSED";
}

}  // namespace

// Exit status 0 when every target is met.
int main() {
  std::vector<double> quorvelTimes, minimalTimes, quorvelPeaks, minimalPeaks;
  std::vector<double> batchTimes, batchPeaks, emptyTimes, emptyPeaks;
  std::set<std::string> quorvelLibraries, minimalLibraries;
  // A first run of each fills the caches.
  StartScreen(QUORVEL_BINARY);
  StartScreen(MINIMAL_BINARY);
  RunPlain(QUORVEL_BINARY, "--batch");
  RunPlain(EMPTY_BINARY, nullptr);
  for (int i = 0; i < kRuns; ++i) {
    const ScreenRun q = StartScreen(QUORVEL_BINARY);
    const ScreenRun m = StartScreen(MINIMAL_BINARY);
    const PlainRun b = RunPlain(QUORVEL_BINARY, "--batch");
    const PlainRun e = RunPlain(EMPTY_BINARY, nullptr);
    if (b.status != 0 || e.status != 0) {
      std::fprintf(stderr,
                   "quorvel --batch with empty input ended with status %d, the empty "
                   "program with %d\n",
                   b.status, e.status);
      return 1;
    }
    emptyTimes.push_back(e.milliseconds);
    emptyPeaks.push_back(e.peakKiB);
    quorvelTimes.push_back(q.milliseconds);
    minimalTimes.push_back(m.milliseconds);
    quorvelPeaks.push_back(q.peakKiB);
    minimalPeaks.push_back(m.peakKiB);
    batchTimes.push_back(b.milliseconds);
    batchPeaks.push_back(b.peakKiB);
    quorvelLibraries = q.libraries;
    minimalLibraries = m.libraries;
  }
  // The yardstick must stay what it is: a program that links ncursesw and nothing more.
  for (const std::string& library : minimalLibraries) {
    if (!YardstickMayLoad(library)) {
      std::fprintf(stderr, "the minimal curses program loads %s: it must link ncursesw alone\n",
                   library.c_str());
      return 1;
    }
  }

  const double ratio = Median(quorvelTimes) / Median(minimalTimes);
  const double extraPeak = Median(quorvelPeaks) - Median(minimalPeaks);
  const bool startupMet = ratio <= kTargetStartupRatio;
  const bool peakMet = extraPeak <= kTargetExtraPeakKiB;
  const bool batchTimeMet = Median(batchTimes) <= kTargetBatchMilliseconds;
  const bool batchPeakMet = Median(batchPeaks) <= kTargetBatchPeakKiB;

  std::printf(
      "Start-up to the complete entry screen, beside a minimal curses program "
      "(medians of %d runs taking turns)\n",
      kRuns);
  std::printf("  time  quorvel %.2f ms, minimal %.2f ms: %.2f times (target %.1f) %s\n",
              Median(quorvelTimes), Median(minimalTimes), ratio, kTargetStartupRatio,
              Verdict(startupMet));
  std::printf("  peak  quorvel %.0f KiB, minimal %.0f KiB: %+.0f KiB (target %+.0f) %s\n",
              Median(quorvelPeaks), Median(minimalPeaks), extraPeak, kTargetExtraPeakKiB,
              Verdict(peakMet));
  std::printf("  shared libraries loaded: quorvel %zu, minimal %zu", quorvelLibraries.size(),
              minimalLibraries.size());
  const char* separator = "; only quorvel's: ";
  for (const std::string& library : quorvelLibraries) {
    if (!minimalLibraries.contains(library)) {
      std::printf("%s%s", separator, library.c_str());
      separator = ", ";
    }
  }
  std::printf("\n");
  std::printf("quorvel --batch with empty input (median of %d runs)\n", kRuns);
  std::printf("  time  %.2f ms (target %.1f) %s\n", Median(batchTimes), kTargetBatchMilliseconds,
              Verdict(batchTimeMet));
  std::printf("  peak  %.0f KiB (target %.0f) %s\n", Median(batchPeaks), kTargetBatchPeakKiB,
              Verdict(batchPeakMet));
  std::printf("  beside a program that does nothing: %.2f ms, %.0f KiB\n\n", Median(emptyTimes),
              Median(emptyPeaks));
  return startupMet && peakMet && batchTimeMet && batchPeakMet ? 0 : 1;
}
