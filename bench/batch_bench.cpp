// A million survey rows through quorvel --batch on one thread, on every core and on two, beside
// the least C program doing the same work and mawk running the same formula: rows per second,
// the ratios the targets ask for, and the peak memory of each run; with --curve too, on one
// thread and on every core, for the cost of the curve's elements. With QUORVEL_SOFT_BINARY naming
// a build of the software extended type, that program takes its turns too, on one thread, for
// the cost of the software type beside the native one. The runs take turns, round after
// round, and the best round of each counts, so that a busy moment of a shared machine does not
// fall on one of them only; the median is shown beside it. "A file" is a new file in the
// temporary directory, as `quorvel --batch in.csv > out.csv` makes one: the previous round's
// output is removed before the clock starts, since cutting an existing file to nothing (and the
// file system's flush of a file so cut, at its close) is work of the file system, not of the run.
#include <fcntl.h>
#include <sched.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "measures.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kTriangles = 1'000'000;
constexpr int kRounds = 7;
constexpr std::uint64_t kSeed = 20261224;
constexpr double kTargetOneThreadRate = 3e6;     // rows/s to /dev/null
constexpr double kTargetAllCoresRate = 15e6;     // rows/s to a file
constexpr double kTargetAllCoresSpeedUp = 6;     // times --jobs=1
constexpr double kTargetOfMinimalProgram = 1.5;  // --jobs=1 takes at most this many times as long
constexpr double kTargetPeakMebibytes = 64;

// One run of a program: its wall time, its peak resident memory and how it ended.
struct Run {
  double seconds = 0;
  double peakMebibytes = 0;
  int status = -1;
};

// What is measured, and how.
struct Contender {
  const char* name;
  std::vector<std::string> command;
  bool toFile;     // to a file, else to /dev/null
  int processors;  // 0 for every one
  std::vector<Run> runs;
};

// Survey coordinates with three decimals, under a header line, as a field book would give them.
void WriteTriangles(const std::string& path) {
  std::FILE* file = std::fopen(path.c_str(), "w");
  if (file == nullptr) {
    std::perror(path.c_str());
    std::exit(1);
  }
  std::mt19937_64 random(kSeed);
  std::uniform_int_distribution<long> thousandths(-999'999'999, 999'999'999);
  std::fputs("n1,e1,n2,e2,n3,e3\n", file);
  for (int i = 0; i < kTriangles; ++i) {
    for (int field = 0; field < 6; ++field)
      std::fprintf(file, "%.3f%c", static_cast<double>(thousandths(random)) / 1000,
                   field < 5 ? ',' : '\n');
  }
  std::fclose(file);
}

// Runs the command with its output to the path, a new file unless it is /dev/null, and measures
// the whole run from the fork to the end of the process; with `processors`, on the first that
// many processors only, as taskset would.
Run Measure(const std::vector<std::string>& command, const std::string& output, int processors) {
  if (output != "/dev/null")
    std::filesystem::remove(output);
  std::vector<std::string> args = command;
  std::vector<char*> argv;
  for (std::string& arg : args)
    argv.push_back(arg.data());
  argv.push_back(nullptr);
  const Clock::time_point start = Clock::now();
  const pid_t pid = ::fork();
  if (pid == 0) {
    if (processors > 0) {
      cpu_set_t set;
      CPU_ZERO(&set);
      for (int cpu = 0; cpu < processors; ++cpu)
        CPU_SET(cpu, &set);
      ::sched_setaffinity(0, sizeof set, &set);
    }
    const int fd = ::open(output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    ::dup2(fd, STDOUT_FILENO);
    ::execvp(argv[0], argv.data());
    std::perror(argv[0]);
    ::_exit(127);
  }
  int status = 0;
  rusage usage{};
  ::wait4(pid, &status, 0, &usage);
  Run run;
  run.seconds = std::chrono::duration<double>(Clock::now() - start).count();
  run.peakMebibytes = static_cast<double>(usage.ru_maxrss) / 1024;  // reported in KiB
  run.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  return run;
}

// The middle round's time.
double MedianSeconds(const std::vector<Run>& runs) {
  std::vector<double> seconds;
  for (const Run& run : runs)
    seconds.push_back(run.seconds);
  return quorvel::bench::Median(seconds);
}

// The fastest of the rounds, with the largest peak memory of any.
Run Best(const std::vector<Run>& runs) {
  Run best = runs.front();
  for (const Run& run : runs) {
    best.seconds = std::min(best.seconds, run.seconds);
    best.peakMebibytes = std::max(best.peakMebibytes, run.peakMebibytes);
    best.status = std::max(best.status, run.status);
  }
  return best;
}

const char* Verdict(bool met) {
  return met ? "met" : "NOT met";
}

}  // namespace

int main() {
  const std::filesystem::path directory =
      std::filesystem::temp_directory_path() / ("quorvel-batch-bench-" + std::to_string(getpid()));
  std::filesystem::create_directories(directory);
  const std::string input = (directory / "triangles.csv").string();
  const std::string output = (directory / "circles.csv").string();
  WriteTriangles(input);

  std::vector<Contender> contenders = {
      {"--jobs=1, /dev/null", {QUORVEL_BINARY, "--batch", "--jobs=1", input}, false, 0, {}},
      {"minimal C program", {MINIMAL_BATCH_BINARY, input}, false, 0, {}},
      {"mawk, %.4f", {"mawk", "-f", MAWK_SCRIPT, input}, false, 0, {}},
      {"all cores, /dev/null", {QUORVEL_BINARY, "--batch", input}, false, 0, {}},
      {"all cores, a file", {QUORVEL_BINARY, "--batch", input}, true, 0, {}},
      {"2 cores, /dev/null", {QUORVEL_BINARY, "--batch", input}, false, 2, {}},
      {"2 cores, a file", {QUORVEL_BINARY, "--batch", input}, true, 2, {}},
      {"--curve, --jobs=1", {QUORVEL_BINARY, "--batch", "--curve", "-j1", input}, false, 0, {}},
      {"--curve, all, a file", {QUORVEL_BINARY, "--batch", "--curve", input}, true, 0, {}},
  };
  // The runs with the curve's elements.
  constexpr std::size_t curveAt = 7;
  const char* softBinary = std::getenv("QUORVEL_SOFT_BINARY");
  const bool soft = softBinary != nullptr && *softBinary != '\0';
  if (soft)
    contenders.push_back(
        {"software extended", {softBinary, "--batch", "--jobs=1", input}, false, 0, {}});
  for (int round = 0; round < kRounds; ++round) {
    for (Contender& contender : contenders)
      contender.runs.push_back(Measure(contender.command, contender.toFile ? output : "/dev/null",
                                       contender.processors));
  }
  std::filesystem::remove_all(directory);

  std::vector<Run> best;
  for (const Contender& contender : contenders) {
    best.push_back(Best(contender.runs));
    if (best.back().status != 0) {
      std::fprintf(stderr, "%s failed with status %d\n", contender.name, best.back().status);
      return 1;
    }
  }
  std::printf("%d survey rows, best of %d interleaved rounds each, on %ld online processors\n",
              kTriangles, kRounds, ::sysconf(_SC_NPROCESSORS_ONLN));
  for (std::size_t i = 0; i < contenders.size(); ++i)
    std::printf("  %-22s %10.0f rows/s  %6.3f s (median %6.3f s)  peak %6.2f MiB\n",
                contenders[i].name, kTriangles / best[i].seconds, best[i].seconds,
                MedianSeconds(contenders[i].runs), best[i].peakMebibytes);
  const double oneThread = kTriangles / best[0].seconds;
  const double ofMinimal = best[0].seconds / best[1].seconds;
  const double allCoresToFile = kTriangles / best[4].seconds;
  const double speedUp = best[0].seconds / best[4].seconds;
  double peak = 0;
  for (const Run& run :
       {best[0], best[3], best[4], best[5], best[6], best[curveAt], best[curveAt + 1]})
    peak = std::max(peak, run.peakMebibytes);
  std::printf("  --jobs=1 %.2fM rows/s (target at least %.0fM): %s\n", oneThread / 1e6,
              kTargetOneThreadRate / 1e6, Verdict(oneThread >= kTargetOneThreadRate));
  std::printf("  --jobs=1 takes %.2fx the minimal C program's time (target at most %.1fx): %s\n",
              ofMinimal, kTargetOfMinimalProgram, Verdict(ofMinimal <= kTargetOfMinimalProgram));
  std::printf("  all cores %.2fM rows/s to a file (target at least %.0fM): %s\n",
              allCoresToFile / 1e6, kTargetAllCoresRate / 1e6,
              Verdict(allCoresToFile >= kTargetAllCoresRate));
  std::printf("  all cores to a file %.1fx --jobs=1 (target at least %.0fx): %s\n", speedUp,
              kTargetAllCoresSpeedUp, Verdict(speedUp >= kTargetAllCoresSpeedUp));
  std::printf("  quorvel %.1fx mawk on one thread\n", best[2].seconds / best[0].seconds);
  std::printf("  peak memory %.2f MiB (target under %.0f MiB): %s\n", peak, kTargetPeakMebibytes,
              Verdict(peak < kTargetPeakMebibytes));
  std::printf(
      "  --curve %.2fM rows/s on one thread, %.2fx the time without it; all cores %.2fM "
      "rows/s to a file\n",
      kTriangles / best[curveAt].seconds / 1e6, best[curveAt].seconds / best[0].seconds,
      kTriangles / best[curveAt + 1].seconds / 1e6);
  if (soft)
    std::printf("  the software extended type takes %.2fx the time of the native one\n",
                best[curveAt + 2].seconds / best[0].seconds);
  return 0;
}
