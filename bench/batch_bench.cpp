// A million random triangles through quorvel --batch and through mawk running the same formula,
// on the same file, to /dev/null: the rows per second of both, their ratio, and the peak memory
// of each run. With QUORVEL_SOFT_BINARY naming a build of the software extended type, that
// program takes its turns too, for the cost of the software type beside the native one.
#include <fcntl.h>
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

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kTriangles = 1'000'000;
constexpr int kRounds = 3;  // each program runs this often; its best round counts
constexpr std::uint64_t kSeed = 20261224;
constexpr double kTargetRatio = 4;
constexpr double kTargetPeakMebibytes = 8;

// One run of a program: its wall time, its peak resident memory and how it ended.
struct Run {
  double seconds = 0;
  double peakMebibytes = 0;
  int status = -1;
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

// Runs the program with its output to /dev/null and measures it.
Run Measure(const std::vector<std::string>& command) {
  std::vector<char*> argv;
  std::vector<std::string> args = command;
  for (std::string& arg : args)
    argv.push_back(arg.data());
  argv.push_back(nullptr);
  const Clock::time_point start = Clock::now();
  const pid_t pid = ::fork();
  if (pid == 0) {
    const int null = ::open("/dev/null", O_WRONLY);
    ::dup2(null, STDOUT_FILENO);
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

}  // namespace

int main() {
  const std::filesystem::path directory =
      std::filesystem::temp_directory_path() / ("quorvel-batch-bench-" + std::to_string(getpid()));
  std::filesystem::create_directories(directory);
  const std::string input = (directory / "triangles.csv").string();
  WriteTriangles(input);

  // Taking turns, so that a busy moment of the machine does not fall on one program only.
  std::vector<Run> quorvel;
  std::vector<Run> mawk;
  std::vector<Run> soft;
  const char* softBinary = std::getenv("QUORVEL_SOFT_BINARY");
  for (int round = 0; round < kRounds; ++round) {
    quorvel.push_back(Measure({QUORVEL_BINARY, "--batch", input}));
    mawk.push_back(Measure({"mawk", "-f", MAWK_SCRIPT, input}));
    if (softBinary != nullptr && *softBinary != '\0')
      soft.push_back(Measure({softBinary, "--batch", input}));
  }
  std::filesystem::remove_all(directory);

  const Run q = Best(quorvel);
  const Run m = Best(mawk);
  if (q.status != 0 || m.status != 0) {
    std::fprintf(stderr, "a run failed: quorvel status %d, mawk status %d\n", q.status, m.status);
    return 1;
  }
  const double quorvelRate = kTriangles / q.seconds;
  const double mawkRate = kTriangles / m.seconds;
  const double ratio = quorvelRate / mawkRate;
  std::printf("%d triangles, best of %d rounds each, output to /dev/null\n", kTriangles, kRounds);
  std::printf("  quorvel --batch  %10.0f rows/s  %6.3f s  peak %5.2f MiB\n", quorvelRate, q.seconds,
              q.peakMebibytes);
  std::printf("  mawk, %%.4f       %10.0f rows/s  %6.3f s  peak %5.2f MiB\n", mawkRate, m.seconds,
              m.peakMebibytes);
  if (!soft.empty()) {
    const Run s = Best(soft);
    if (s.status != 0) {
      std::fprintf(stderr, "the software extended build failed: status %d\n", s.status);
      return 1;
    }
    std::printf("  software extended %9.0f rows/s  %6.3f s  peak %5.2f MiB  (%.2fx the time)\n",
                kTriangles / s.seconds, s.seconds, s.peakMebibytes, s.seconds / q.seconds);
  }
  std::printf("  ratio %.2fx (target at least %.0fx): %s\n", ratio, kTargetRatio,
              ratio >= kTargetRatio ? "met" : "NOT met");
  std::printf("  peak memory %.2f MiB (target under %.0f MiB): %s\n", q.peakMebibytes,
              kTargetPeakMebibytes, q.peakMebibytes < kTargetPeakMebibytes ? "met" : "NOT met");
  return 0;
}
