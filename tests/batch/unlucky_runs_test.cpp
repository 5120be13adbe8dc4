// The built program in batch mode where a run goes wrong from outside: its output given as its
// input, a file that claims no size, a signal in the middle of a run, and option values that would
// speak to the terminal.
#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <atomic>
#include <fstream>
#include <future>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "batch_process.h"
#include "numeric/number_row.h"

namespace quorvel {
namespace {

constexpr char kHeader[] = "n1,e1,n2,e2,n3,e3,center_n,center_e,radius,error\n";

std::string Contents(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  std::ostringstream contents;
  contents << file.rdbuf();
  return contents.str();
}

// What a pipe's write end, already closed here, carries until the child closes it; the read end is
// closed after.
std::string ReadToEnd(int readEnd) {
  std::string text;
  char buffer[65536];
  for (ssize_t n; (n = ::read(readEnd, buffer, sizeof buffer)) > 0;)
    text.append(buffer, static_cast<std::size_t>(n));
  ::close(readEnd);
  return text;
}

// How a run in a child of this process ended: its status, or 128 + the signal that ended it.
int Status(pid_t pid) {
  int status = 0;
  ::waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

// `quorvel --batch f.csv >> f.csv` would read its own rows back without end: the run is bounded
// here by a file size limit and an alarm, so that a run that does so fails the test, not the disk.
TEST(UnluckyRuns, AnInputThatIsTheOutputIsRefusedBeforeAnyRow) {
  ScratchDirectory directory;
  std::string rows;
  for (int i = 0; i < 2000; ++i)
    rows += "0,0,2,0,0,2\n";
  for (const bool standardInput : {false, true}) {
    for (const char* jobs : {"--jobs=1", "--jobs=15"}) {
      SCOPED_TRACE(std::string(jobs) + (standardInput ? ", standard input" : ""));
      const std::string file = directory.Write("f.csv", rows);
      int errors[2];
      ASSERT_EQ(::pipe2(errors, O_CLOEXEC), 0);
      const pid_t pid = ::fork();
      if (pid == 0) {
        const rlimit size{4 << 20, 4 << 20};
        ::setrlimit(RLIMIT_FSIZE, &size);
        ::alarm(20);
        ::dup2(::open(file.c_str(), O_WRONLY | O_APPEND), STDOUT_FILENO);
        ::dup2(::open(file.c_str(), O_RDONLY), STDIN_FILENO);
        ::dup2(errors[1], STDERR_FILENO);
        ExecQuorvel({"--batch", jobs, standardInput ? "-" : file});
      }
      ::close(errors[1]);
      const std::string errorOutput = ReadToEnd(errors[0]);
      EXPECT_EQ(Status(pid), 2);
      EXPECT_EQ(errorOutput,
                "quorvel: " + (standardInput ? std::string("(standard input)") : file) +
                    ": is the output file\n");
      EXPECT_TRUE(Contents(file) == rows);
    }
  }
}

// A file of /proc whose size is said to be 0, as every file there is: a thread's name, which
// this process chooses.
TEST(UnluckyRuns, AFileThatClaimsNoSizeIsReadToItsEndWithAnyNumberOfThreads) {
  std::promise<pid_t> named;
  std::promise<void> done;
  std::thread thread([&] {
    ::pthread_setname_np(::pthread_self(), "0,0,2,0,0,2");
    named.set_value(::gettid());
    done.get_future().wait();
  });
  const std::string path = "/proc/" + std::to_string(::getpid()) + "/task/" +
                           std::to_string(named.get_future().get()) + "/comm";
  struct stat info {};
  ASSERT_EQ(::stat(path.c_str(), &info), 0);
  ASSERT_EQ(info.st_size, 0);
  ASSERT_EQ(Contents(path), "0,0,2,0,0,2\n");
  for (const char* jobs : {"--jobs=1", "--jobs=15"}) {
    SCOPED_TRACE(jobs);
    const BatchProcess run = RunQuorvel({"--batch", jobs, path});
    EXPECT_EQ(run.output, std::string(kHeader) + "0,0,2,0,0,2,1,1,1.4142,\n");
    EXPECT_EQ(run.errorOutput, "");
    EXPECT_EQ(run.status, 0);
  }
  done.set_value();
  thread.join();
}

// Rows without end, written to a pipe until its reader has gone.
class EndlessRows {
 public:
  EndlessRows() {
    ::signal(SIGPIPE, SIG_IGN);
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) != 0)
      throw std::runtime_error("pipe2");
    readEnd_ = fds[0];
    writer_ = std::thread([fd = fds[1]] {
      std::string rows;
      for (int i = 0; i < 20'000; ++i)
        rows +=
            std::to_string(i) + ",0," + std::to_string(i + 2) + ",0," + std::to_string(i) + ",2\n";
      for (bool open = true; open;) {
        for (std::size_t done = 0; done < rows.size() && open;) {
          const ssize_t n = ::write(fd, rows.data() + done, rows.size() - done);
          open = n > 0;
          done += open ? static_cast<std::size_t>(n) : 0;
        }
      }
      ::close(fd);
    });
  }
  ~EndlessRows() { writer_.join(); }
  int readEnd() const { return readEnd_; }
  // The program has it: this process lets it go.
  void Given() { ::close(readEnd_); }

 private:
  int readEnd_;
  std::thread writer_;
};

// The output's last row is whole: ten fields, the last (the error column) empty, and a line end.
void ExpectEndsOnAWholeRow(const std::string& output) {
  ASSERT_GT(output.size(), std::string(kHeader).size());
  ASSERT_EQ(output.back(), '\n');
  const std::size_t start = output.rfind('\n', output.size() - 2) + 1;
  const std::string last = output.substr(start, output.size() - 1 - start);
  RowSplitter splitter(RowSeparator::kComma);
  const std::vector<RowField>& fields = splitter.Split(last);
  ASSERT_EQ(fields.size(), 10u) << last;
  EXPECT_EQ(fields[8].text, "1.4142") << last;
  EXPECT_EQ(fields[9].text, "") << last;
}

TEST(UnluckyRuns, ASignalInTheMiddleOfARunEndsItByTheSignalOnAWholeRow) {
  for (const int signal : {SIGINT, SIGTERM}) {
    for (const bool toPipe : {false, true}) {
      SCOPED_TRACE(std::string(toPipe ? "a pipe, " : "a file, ") + ::strsignal(signal));
      ScratchDirectory directory;
      const std::string file = directory.Write("out.csv", "");
      int pipe[2] = {-1, -1};
      ASSERT_EQ(::pipe2(pipe, O_CLOEXEC), 0);
      EndlessRows rows;
      const pid_t pid = ::fork();
      if (pid == 0) {
        ::alarm(60);
        ::dup2(rows.readEnd(), STDIN_FILENO);
        ::dup2(toPipe ? pipe[1] : ::open(file.c_str(), O_WRONLY), STDOUT_FILENO);
        ::dup2(::open("/dev/null", O_WRONLY), STDERR_FILENO);
        ExecQuorvel({"--batch", "--jobs=15"});
      }
      rows.Given();
      ::close(pipe[1]);
      std::string output;
      // Into a pipe, the program is stopped while it waits for room for more; into a file, while
      // it writes as fast as it can.
      char buffer[65536];
      if (toPipe) {
        while (output.size() < 4 << 20) {
          const ssize_t n = ::read(pipe[0], buffer, sizeof buffer);
          ASSERT_GT(n, 0);
          output.append(buffer, static_cast<std::size_t>(n));
        }
      } else {
        struct stat info {};
        while (::stat(file.c_str(), &info) == 0 && info.st_size < 4 << 20)
          ::usleep(1000);
      }
      ::kill(pid, signal);
      if (toPipe)
        output += ReadToEnd(pipe[0]);
      else
        ::close(pipe[0]);
      EXPECT_EQ(Status(pid), 128 + signal);
      ExpectEndsOnAWholeRow(toPipe ? output : Contents(file));
    }
  }
}

// A system that lets no thread start (here every thread's stack would pass the limit on the
// address space, as a limit on processes would refuse it for an ordinary user) still gets every
// row, computed on the one thread there is, records that run across blocks included.
TEST(UnluckyRuns, ThreadsTheSystemRefusesCostNoRow) {
  if (kSanitized)
    GTEST_SKIP() << "a sanitizer's shadow memory does not fit under the limit";
  ScratchDirectory directory;
  std::string rows = "n1,e1,n2,e2,n3,e3,remark\n";
  for (int i = 0; i < 60000; ++i)
    rows += std::to_string(i) + ",0," + std::to_string(i + 2) + ",0," + std::to_string(i) + ",2," +
            (i % 3 == 0 ? "\"two\nlines\"\n" : "one\n");
  const std::string file = directory.Write("rows.csv", rows);
  const BatchProcess alone = RunQuorvel({"--batch", "--jobs=1", file});
  ASSERT_EQ(alone.status, 0) << alone.errorOutput;
  int output[2];
  ASSERT_EQ(::pipe2(output, O_CLOEXEC), 0);
  const pid_t pid = ::fork();
  if (pid == 0) {
    const rlimit stack{rlim_t{1} << 30, RLIM_INFINITY};
    const rlimit addressSpace{rlim_t{768} << 20, rlim_t{768} << 20};
    ::setrlimit(RLIMIT_STACK, &stack);
    ::setrlimit(RLIMIT_AS, &addressSpace);
    ::alarm(60);
    ::dup2(output[1], STDOUT_FILENO);
    ExecQuorvel({"--batch", "--jobs=8", file});
  }
  ::close(output[1]);
  const std::string written = ReadToEnd(output[0]);
  EXPECT_EQ(Status(pid), 0);
  EXPECT_TRUE(written == alone.output)
      << written.size() << " bytes against " << alone.output.size();
}

TEST(UnluckyRuns, AnOptionsValueInItsUsageMessageIsShownAsText) {
  struct Case {
    std::vector<std::string> args;
    std::string error;  // the first line of standard error
  };
  const Case cases[] = {
      {{"--places=\x1b[2J\a"},
       "--places takes a number of places from 0 to 9, not '\\x1B[2J\\x07'"},
      {{"--separator=\x1b]0;owned\a"},
       "--separator takes ',', ';' or 'tab', not '\\x1B]0;owned\\x07'"},
      {{"--output-separator", "\x1b[2J"},
       "--output-separator takes ',', ';' or 'tab', not '\\x1B[2J'"},
      {{"-j", "1\x1b[2J"}, "--jobs takes a number of threads from 1 to 1024, not '1\\x1B[2J'"},
      {{"--bogus\x1b[2J"}, "unknown option '--bogus\\x1B[2J'"},
      {{"--bogus\x1b[2J=1"}, "unknown option '--bogus\\x1B[2J'"},
      {{"-\x1b"}, "unknown option '-\\x1B'"},
      {{"--xy=\x1b[2J"}, "option '--xy' takes no value"},
      {{"--columns=1,2,3,4,5,\x1b[2J,7"},
       "--columns takes six columns, by position from 1 or by name, separated by commas, not "
       "'1,2,3,4,5,\\x1B[2J,7'"},
      {{"--columns=a\x1b[2J,2,3,4,5,A\x1b[2J"}, "--columns names the column 'A\\x1B[2J' twice"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.error);
    std::vector<std::string> args = {"--batch"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    const BatchProcess run = RunQuorvel(args);
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.output, "");
    EXPECT_EQ(run.errorOutput,
              "quorvel: " + c.error + "\nTry 'quorvel --help' for more information.\n");
  }
}

}  // namespace
}  // namespace quorvel
