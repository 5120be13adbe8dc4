// The batch mode on every core: the output of any number of threads is that of one, memory stays
// bounded on an endless pipe, and descriptors left non-blocking are waited on.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "batch/progress_line.h"
#include "batch_process.h"

namespace quorvel {
namespace {

// The size of the blocks the program reads a file in.
constexpr std::size_t kBlock = 256 * 1024;

// Survey rows, now and then one without a circle or with a bad field, so that the messages too
// must come in order.
std::string SurveyRows(int count, std::uint64_t seed) {
  std::mt19937_64 random(seed);
  std::uniform_int_distribution<long> thousandths(-999'999'999, 999'999'999);
  std::string rows = "n1,e1,n2,e2,n3,e3\n";
  for (int i = 0; i < count; ++i) {
    if (i % 9973 == 17) {
      rows += "0,0,1,1,2,2\n";
      continue;
    }
    if (i % 7919 == 3) {
      rows += "1,2,x,4,5,6\n";
      continue;
    }
    for (int field = 0; field < 6; ++field) {
      const long v = thousandths(random);
      rows += (v < 0 ? "-" : "") + std::to_string(std::labs(v) / 1000) + "." +
              std::to_string(1000 + std::labs(v) % 1000).substr(1) + (field < 5 ? "," : "\n");
    }
  }
  return rows;
}

// Survey rows, every other one with a short remark of three lines: most blocks end inside one.
std::string ShortRemarkRows(int count) {
  std::string rows = "n1,e1,n2,e2,n3,e3,remark\n";
  for (int i = 0; i < count; ++i)
    rows += std::to_string(i % 1000) + ",0," + std::to_string(i % 1000 + 2) + ",0," +
            (i % 89 == 5 ? "x" : std::to_string(i % 1000)) + ",2," +
            (i % 2 == 0 ? "\"found\nmarked,\ntwice\"" : "peg") + "\n";
  return rows;
}

// Survey rows with a remark, now and then quoted with line breaks in it (a spreadsheet's cell of
// several lines), so that records end across the blocks' ends; now and then a row without a
// circle, so that the lines must be counted across them too.
std::string RemarkRows(int count, std::uint64_t seed) {
  std::mt19937_64 random(seed);
  std::uniform_int_distribution<int> kind(0, 99);
  std::uniform_int_distribution<int> lines(1, 40);
  std::string rows = "n1,e1,n2,e2,n3,e3,remark\r\n";
  for (int i = 0; i < count; ++i) {
    rows += std::to_string(i % 1000) + ",0," + std::to_string(i % 1000 + 2) + ",0," +
            (i % 97 == 5 ? "x" : std::to_string(i % 1000)) + ",2,";
    const int k = kind(random);
    if (k < 50) {
      rows += "peg " + std::to_string(i);
    } else if (k < 70) {
      rows += "\"peg " + std::to_string(i) + "\r\nfound, \"\"marked\"\"\"";
    } else if (k < 80) {
      rows += "\"";
      for (int n = lines(random); n > 0; --n)
        rows += "line " + std::string(static_cast<std::size_t>(n) * 50, 'r') + "\n";
      rows += "\"";
    } else if (k < 90) {
      rows += "a 5\"x pipe";  // a quote inside a field opens nothing
    } else {
      rows += "\"\n#not a comment\n\n\"";
    }
    rows += "\r\n";
  }
  return rows;
}

TEST(EveryCore, AnyNumberOfThreadsWritesWhatOneWrites) {
  constexpr std::size_t kLongest = 1024 * 1024;
  const std::string row = "0,0,2,0,0,2";
  // A comment of 13 bytes puts the CR of a CR LF last in the first block, its LF first in the
  // next.
  std::string crLfSplit = "#23456789012\n";
  while (crLfSplit.size() < 3 * kBlock)
    crLfSplit += crLfSplit.size() % 7 == 0 ? "1,2,3,4,5,x\r\n" : "0,0,2,0,0,2\r\n";
  ASSERT_EQ(crLfSplit.substr(kBlock - 1, 2), "\r\n");
  struct Case {
    const char* what;
    std::string input;
    std::string inOutput = "";  // what the output must hold, besides
  };
  // Rows before it, so that the blocks in which the quote stays open are the rows' blocks.
  std::string openQuote = "n1,e1,n2,e2,n3,e3,remark\n";
  while (openQuote.size() < kBlock / 2)
    openQuote += "0,0,2,0,0,2,y\n";
  openQuote += "0,0,2,0,0,2,\"open\n";
  while (openQuote.size() < kLongest + 3 * kBlock)
    openQuote += "3,7,3,1,5,1,x\n";
  const Case cases[] = {
      {"no rows", ""},
      {"one row", row + "\n"},
      {"blocks that end in the middle of a line", SurveyRows(20'000, 1)},
      {"a CR LF split across blocks", crLfSplit},
      {"a line of 1 MiB and a longer one",
       SurveyRows(5'000, 2) + row + std::string(kLongest - row.size(), ' ') + "\n" +
           std::string(kLongest + 1, '7') + "\n" + SurveyRows(5'000, 3)},
      {"a million rows", SurveyRows(1'000'000, 4)},
      {"quoted remarks with line breaks across the blocks", RemarkRows(30'000, 7)},
      {"short quoted remarks with line breaks across the blocks", ShortRemarkRows(100'000)},
      {"a quote still open 1 MiB on", openQuote,
       "0,0,2,0,0,2,open,,,,field 7: a quote opened here is not closed within 1 MiB\n"
       "3,7,3,1,5,1,x,4,4,3.1623,\n"},
  };
  ScratchDirectory directory;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string file = directory.Write("rows.csv", c.input);
    const BatchProcess one = RunQuorvel({"--batch", "--jobs=1", file});
    EXPECT_NE(one.output, "");
    EXPECT_NE(one.output.find(c.inOutput), std::string::npos);
    for (const char* jobs : {"2", "3", "8", "15"}) {
      SCOPED_TRACE(jobs);
      const BatchProcess many = RunQuorvel({"--batch", "-j", jobs, file});
      EXPECT_TRUE(many.output == one.output);  // not printed: up to a hundred megabytes
      EXPECT_EQ(many.errorOutput, one.errorOutput);
      EXPECT_EQ(many.status, one.status);
    }
  }
}

// Runs the program with `in` as standard input and `out` as standard output.
pid_t Start(const std::vector<std::string>& args, int in, int out) {
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::dup2(in, STDIN_FILENO);
    ::dup2(out, STDOUT_FILENO);
    const int null = ::open("/dev/null", O_WRONLY);
    ::dup2(null, STDERR_FILENO);
    ExecQuorvel(args);
  }
  return pid;
}

TEST(EveryCore, MemoryStaysBoundedOnTenMillionRowsFromAPipe) {
  if (kSanitized)
    GTEST_SKIP() << "the sanitizers' own memory would be measured";
  ::signal(SIGPIPE, SIG_IGN);
  int pipe[2];
  ASSERT_EQ(::pipe2(pipe, O_CLOEXEC), 0);
  const int null = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
  const pid_t pid = Start({"--batch", "--jobs=15"}, pipe[0], null);
  ::close(pipe[0]);
  ::close(null);
  std::string chunk = SurveyRows(1'000, 5);
  chunk.erase(0, chunk.find('\n') + 1);
  const std::string header = "n1,e1,n2,e2,n3,e3\n";
  bool written = ::write(pipe[1], header.data(), header.size()) > 0;
  for (int i = 0; i < 10'000 && written; ++i) {
    for (std::size_t done = 0; done < chunk.size() && written;) {
      const ssize_t n = ::write(pipe[1], chunk.data() + done, chunk.size() - done);
      written = n > 0;
      done += n > 0 ? static_cast<std::size_t>(n) : 0;
    }
  }
  ::close(pipe[1]);
  int status = 0;
  rusage usage{};
  ::wait4(pid, &status, 0, &usage);
  EXPECT_TRUE(written);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 1);                      // some rows have no circle
  if (std::getenv("QUORVEL_EMULATED") == nullptr) {       // qemu's own memory would count as well
    EXPECT_LT(usage.ru_maxrss, 64 * 1024) << "peak KiB";  // for 700 MB of rows
  }
}

TEST(EveryCore, NonBlockingStandardInputAndOutputAreWaitedOn) {
  int in[2];
  int out[2];
  ASSERT_EQ(::pipe2(in, O_NONBLOCK | O_CLOEXEC), 0);
  ASSERT_EQ(::pipe2(out, O_NONBLOCK | O_CLOEXEC), 0);
  const pid_t pid = Start({"--batch"}, in[0], out[1]);
  ::close(in[0]);
  ::close(out[1]);
  const std::string input = SurveyRows(200'000, 6);
  std::string output;
  std::size_t sent = 0;
  pollfd fds[2] = {{in[1], POLLOUT, 0}, {out[0], POLLIN, 0}};
  while (fds[1].fd >= 0 && ::poll(fds, 2, 60'000) > 0) {
    if (fds[0].fd >= 0 && fds[0].revents != 0) {
      // Small writes, so that the program finds its input empty again and again.
      const ssize_t n =
          ::write(in[1], input.data() + sent, std::min<std::size_t>(4096, input.size() - sent));
      sent += n > 0 ? static_cast<std::size_t>(n) : 0;
      if (sent == input.size() || (n < 0 && errno != EAGAIN)) {
        ::close(in[1]);
        fds[0].fd = -1;
      }
    }
    if (fds[1].revents != 0) {
      char buffer[65536];
      const ssize_t n = ::read(out[0], buffer, sizeof buffer);
      if (n > 0)
        output.append(buffer, static_cast<std::size_t>(n));
      else if (n == 0 || errno != EAGAIN) {
        ::close(out[0]);
        fds[1].fd = -1;
      }
    }
  }
  int status = 0;
  ::waitpid(pid, &status, 0);
  EXPECT_EQ(sent, input.size());
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 1);  // some rows have no circle, as in the input
  EXPECT_EQ(std::count(output.begin(), output.end(), '\n'), 200'001);
  // A pipe is read as it comes, in blocks of its own sizes: the rows are those of a file.
  EXPECT_TRUE(output == RunQuorvel({"--batch", "--jobs=1"}, input).output);
}

// A pseudo-terminal's other end, opened as a program's terminal would be.
struct PseudoTerminal {
  PseudoTerminal() {
    master = ::posix_openpt(O_RDWR | O_NOCTTY);
    if (master < 0 || ::grantpt(master) != 0 || ::unlockpt(master) != 0)
      return;
    terminal = ::open(::ptsname(master), O_RDWR | O_NOCTTY);
  }
  ~PseudoTerminal() {
    ::close(terminal);
    ::close(master);
  }
  int master = -1;
  int terminal = -1;
};

TEST(EveryCore, TheProgressLineIsDrawnOnlyOnATerminalThatIsNotTheOutputsToo) {
  PseudoTerminal first;
  PseudoTerminal second;
  if (first.terminal < 0 || second.terminal < 0)
    GTEST_SKIP() << "no pseudo-terminals here";
  int pipe[2];
  ASSERT_EQ(::pipe(pipe), 0);
  EXPECT_TRUE(ProgressLineWanted(pipe[1], first.terminal));
  EXPECT_TRUE(ProgressLineWanted(second.terminal, first.terminal));
  EXPECT_FALSE(ProgressLineWanted(first.terminal, first.terminal));
  const int again = ::open(::ptsname(first.master), O_RDWR | O_NOCTTY);
  EXPECT_FALSE(ProgressLineWanted(again, first.terminal));  // the same terminal, opened twice
  EXPECT_FALSE(ProgressLineWanted(first.terminal, pipe[1]));
  ::close(again);
  ::close(pipe[0]);
  ::close(pipe[1]);
}

}  // namespace
}  // namespace quorvel
