#include "printer/path_printer_port.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <thread>

#include "base/fault.h"
#include "printer/outside_stop.h"
#include "printer/printed_report.h"

namespace quorvel {
namespace {

namespace fs = std::filesystem;
using std::chrono::milliseconds;

constexpr milliseconds kShortTimeout(200);

// Closes a descriptor the test opened, however the test ends.
class UniqueFd {
 public:
  explicit UniqueFd(int fd) : fd_(fd) {}
  ~UniqueFd() { Close(); }
  UniqueFd(const UniqueFd&) = delete;
  UniqueFd& operator=(const UniqueFd&) = delete;
  int get() const { return fd_; }
  void Close() {
    if (fd_ >= 0)
      ::close(fd_);
    fd_ = -1;
  }

 private:
  int fd_;
};

// Reads what is waiting on a non-blocking descriptor, up to limit bytes.
std::string ReadWaiting(int fd, std::size_t limit = SIZE_MAX) {
  std::string bytes;
  char buffer[4096];
  while (bytes.size() < limit) {
    const ssize_t got = ::read(fd, buffer, std::min(sizeof buffer, limit - bytes.size()));
    if (got <= 0)
      break;
    bytes.append(buffer, static_cast<std::size_t>(got));
  }
  return bytes;
}

// A port that runs a step once, when n bytes have gone through and before the next is handed on:
// the moment at which a test lets the reader leave.
class PausingPort : public PrinterPort {
 public:
  PausingPort(PrinterPort& inner, int pauseAfter, std::function<void()> pause)
      : inner_(inner), pauseAfter_(pauseAfter), pause_(std::move(pause)) {}
  void Open() override { inner_.Open(); }
  void Send(std::uint8_t byte) override {
    if (sent_ == pauseAfter_) {
      pauseAfter_ = -1;
      pause_();
    }
    inner_.Send(byte);
    ++sent_;
  }
  int sent() const { return sent_; }

 private:
  PrinterPort& inner_;
  int pauseAfter_;
  std::function<void()> pause_;
  int sent_ = 0;
};

class PathPrinterPortTest : public ::testing::Test {
 protected:
  // A reader that leaves must end in a fault, not in the death of the process.
  static void SetUpTestSuite() { std::signal(SIGPIPE, SIG_IGN); }

  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "quorvel-printer-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    folder_ = fs::canonical(pattern);
  }
  void TearDown() override { fs::remove_all(folder_); }

  std::string Path(const std::string& name) const { return (folder_ / name).string(); }

  // A FIFO in the test folder, and its read end opened without waiting for a writer.
  UniqueFd FifoReader(const std::string& name) const {
    EXPECT_EQ(::mkfifo(Path(name).c_str(), 0600), 0);
    return UniqueFd(::open(Path(name).c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
  }

  // Everything the file holds.
  static std::string Contents(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }

  fs::path folder_;
};

TEST_F(PathPrinterPortTest, ReportsAppendToAFileAfterWhatItAlreadyHeld) {
  const std::string earlier = "kept from before\r\n";
  std::ofstream(Path("printer.txt"), std::ios::binary) << earlier;
  {
    PathPrinterPort port(Path("printer.txt"));
    SendReport(port);
    SendReport(port);
  }
  const std::string& report = kPrintedReport;
  EXPECT_EQ(Contents(Path("printer.txt")), earlier + report + report);
}

TEST_F(PathPrinterPortTest, AFileRemovedRenamedOrReplacedAfterAReportIsOpenedAgainAtItsPath) {
  const std::string& report = kPrintedReport;
  const std::string path = Path("printer.txt");
  struct Case {
    std::string what;
    std::function<void()> change;
    std::string earlier;  // what the path holds before the second report
  };
  const Case cases[] = {
      {"removed", [&] { fs::remove(path); }, ""},
      {"renamed", [&] { fs::rename(path, Path("printed.txt")); }, ""},
      {"replaced",
       [&] {
         std::ofstream(Path("new.txt"), std::ios::binary) << "new\r\n";
         fs::rename(Path("new.txt"), path);
       },
       "new\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove(path);
    fs::remove(Path("printed.txt"));
    PathPrinterPort port(path);
    SendReport(port);
    c.change();
    SendReport(port);
    EXPECT_EQ(Contents(path), c.earlier + report);
  }
  // Left alone, the file keeps every report, one after another.
  fs::remove(path);
  PathPrinterPort port(path);
  SendReport(port);
  SendReport(port);
  EXPECT_EQ(Contents(path), report + report);
}

TEST_F(PathPrinterPortTest, AMissingFileIsCreatedWithTheUsualModeAndTakesEveryByteUnchanged) {
  const mode_t savedMask = ::umask(027);
  std::string everyByte;
  {
    PathPrinterPort port(Path("new.prn"));
    port.Open();
    for (int code = 0; code < 256; ++code) {
      port.Send(static_cast<std::uint8_t>(code));
      everyByte.push_back(static_cast<char>(code));
    }
  }
  ::umask(savedMask);
  struct stat info {};
  ASSERT_EQ(::stat(Path("new.prn").c_str(), &info), 0);
  EXPECT_TRUE(S_ISREG(info.st_mode));
  EXPECT_EQ(info.st_mode & 07777, 0640u);
  EXPECT_EQ(Contents(Path("new.prn")), everyByte);
}

TEST_F(PathPrinterPortTest, EveryFailureIsAFaultNamingThePrinterAndCreatesNothing) {
  fs::create_directory(folder_ / "elsewhere");
  fs::create_directory_symlink("/dev", folder_ / "devices");
  fs::create_symlink(folder_ / "elsewhere" / "target.prn", folder_ / "link.prn");
  ASSERT_EQ(::mkfifo(Path("unread").c_str(), 0600), 0);
  // The same missing device, reached by climbing out of the test folder.
  std::string climbing = folder_.string();
  for (const auto& part : folder_.relative_path())
    climbing += part.empty() ? "" : "/..";
  climbing += "/dev/quorvel-no-such-printer";

  enum class At { kOpen, kFirstByte };
  struct Case {
    std::string what;
    std::string path;
    At at;
    std::string reason;
    std::string mustNotExist;
  };
  const std::string missingDevice = "/dev/quorvel-no-such-printer";
  const Case cases[] = {
      {"a device that is full", "/dev/full", At::kFirstByte, "No space left on device", ""},
      {"a folder that does not exist", Path("absent/printer.txt"), At::kOpen,
       "No such file or directory", Path("absent")},
      {"a device that is not there", missingDevice, At::kOpen, "No such file or directory",
       missingDevice},
      {"a linked folder into /dev", Path("devices/quorvel-no-such-printer"), At::kOpen,
       "No such file or directory", missingDevice},
      {"a path that climbs into /dev", climbing, At::kOpen, "No such file or directory",
       missingDevice},
      {"a link to a file that does not exist", Path("link.prn"), At::kOpen,
       "No such file or directory", Path("elsewhere/target.prn")},
      {"a FIFO that nobody reads", Path("unread"), At::kOpen, "No such device or address", ""},
      {"a folder", folder_.string(), At::kOpen, "Is a directory", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what + ": " + c.path);
    PathPrinterPort port(c.path, kShortTimeout);
    try {
      port.Open();
      EXPECT_EQ(c.at, At::kFirstByte) << "opened";
      port.Send(13);
      ADD_FAILURE() << "the byte was taken";
    } catch (const Fault& fault) {
      EXPECT_EQ(fault.what(), "printer " + c.path + ": " + c.reason);
    }
    if (!c.mustNotExist.empty()) {
      EXPECT_FALSE(fs::exists(fs::symlink_status(c.mustNotExist)));
      fs::remove(c.mustNotExist);  // tidy up after a port that wrongly made it
    }
  }
}

TEST_F(PathPrinterPortTest, APathInAFaultIsShownAsText) {
  PathPrinterPort port(Path("absent\x1b]0;x\x07/printer.prn"), kShortTimeout);
  try {
    port.Open();
    ADD_FAILURE() << "opened";
  } catch (const Fault& fault) {
    EXPECT_EQ(fault.what(), "printer " + Path("absent") +
                                "\\x1B]0;x\\x07/printer.prn: No such file or directory");
  }
}

TEST_F(PathPrinterPortTest, AReaderThatLeftGetsTheBytesBeforeTheFaultAndTheNextReportWhole) {
  UniqueFd reader = FifoReader("fifo");
  ASSERT_GE(reader.get(), 0);
  const std::string& report = kPrintedReport;
  ASSERT_GT(report.size(), 300u);

  PathPrinterPort device(Path("fifo"), kShortTimeout);
  std::string taken;
  PausingPort port(device, 300, [&] {
    taken = ReadWaiting(reader.get(), 300);
    reader.Close();
  });
  try {
    SendReport(port);
    ADD_FAILURE() << "the whole report went to a FIFO nobody read";
  } catch (const Fault& fault) {
    EXPECT_EQ(fault.what(), "printer " + Path("fifo") + ": Broken pipe");
  }
  EXPECT_EQ(taken, report.substr(0, 300));
  EXPECT_EQ(port.sent(), 300);

  // The reader is back: the next report reopens the FIFO and arrives from its first line.
  UniqueFd again(::open(Path("fifo").c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
  ASSERT_GE(again.get(), 0);
  SendReport(port);
  EXPECT_EQ(ReadWaiting(again.get()), report);
}

TEST_F(PathPrinterPortTest, TheEndOfTheProgramClosesThePrinterWithoutSendingMore) {
  UniqueFd reader = FifoReader("fifo");
  ASSERT_GE(reader.get(), 0);
  {
    PathPrinterPort port(Path("fifo"));
    SendReport(port);
  }
  EXPECT_EQ(ReadWaiting(reader.get()), kPrintedReport);
  // End of file rather than "nothing yet": the port let go of the FIFO.
  char more;
  EXPECT_EQ(::read(reader.get(), &more, 1), 0);
}

TEST_F(PathPrinterPortTest, APrinterThatTakesNothingFaultsAfterTheTimeoutKeepingEveryByteBefore) {
  UniqueFd reader = FifoReader("fifo");
  ASSERT_GE(reader.get(), 0);
  // The smallest buffer the system allows, so that it fills after a few thousand bytes.
  ASSERT_GT(::fcntl(reader.get(), F_SETPIPE_SZ, 4096), 0);

  PathPrinterPort port(Path("fifo"), kShortTimeout);
  port.Open();
  std::string sent;
  const std::size_t limit = 1 << 20;
  try {
    while (sent.size() < limit) {
      const char byte = static_cast<char>('A' + sent.size() % 26);
      port.Send(static_cast<std::uint8_t>(byte));
      sent.push_back(byte);
    }
    ADD_FAILURE() << "a FIFO nobody reads took " << limit << " bytes";
  } catch (const Fault& fault) {
    EXPECT_EQ(fault.what(), "printer " + Path("fifo") + ": no byte taken in 200 ms");
  }
  EXPECT_EQ(ReadWaiting(reader.get()), sent);
}

TEST_F(PathPrinterPortTest, AStopRequestWhileThePrinterTakesNothingEndsTheWaitBeforeTheTimeout) {
  UniqueFd reader = FifoReader("fifo");
  ASSERT_GE(reader.get(), 0);
  ASSERT_GT(::fcntl(reader.get(), F_SETPIPE_SZ, 4096), 0);

  // Stands for the user's Ctrl+C reaching the program while it waits on the printer.
  struct StopRequested {};
  int checks = 0;
  PathPrinterPort port(Path("fifo"), std::chrono::seconds(10), [&checks] {
    if (++checks == 3)
      throw StopRequested{};
  });
  port.Open();
  std::size_t sent = 0;
  EXPECT_THROW(
      {
        while (sent < (1u << 20)) {
          port.Send('x');
          ++sent;
        }
      },
      StopRequested)
      << "the wait ended by the printer's timeout, not by the stop request";
  EXPECT_EQ(checks, 3);
  EXPECT_EQ(ReadWaiting(reader.get()).size(), sent);
}

// The time the user keeps the program suspended is not the printer's: a printer that takes the
// bytes again after a suspend longer than the timeout gets them all.
TEST_F(PathPrinterPortTest, TheTimeTheProgramIsSuspendedIsLeftOutOfThePrintersTimeout) {
  UniqueFd reader = FifoReader("fifo");
  ASSERT_GE(reader.get(), 0);
  ASSERT_GT(::fcntl(reader.get(), F_SETPIPE_SZ, 4096), 0);

  int looks = 0;
  std::string taken;
  PathPrinterPort port(Path("fifo"), kShortTimeout, [&] {
    if (++looks == 1)
      std::this_thread::sleep_for(kShortTimeout * 3);  // as the user's Ctrl+Z and fg would
    else
      taken += ReadWaiting(reader.get());  // the printer takes bytes again
  });
  port.Open();
  const std::string sent(3 * 4096, 'x');
  for (const char byte : sent)
    port.Send(static_cast<std::uint8_t>(byte));
  EXPECT_GE(looks, 2);
  EXPECT_EQ(taken + ReadWaiting(reader.get()), sent);
}

// Nor is the time the program stands stopped from outside (kill -STOP, then -CONT), which it is
// never told of as it is of a suspend: a printer that takes the bytes again after a stop longer
// than the timeout gets them all.
TEST_F(PathPrinterPortTest, TheTimeTheProgramIsStoppedFromOutsideIsLeftOutOfThePrintersTimeout) {
  UniqueFd reader = FifoReader("fifo");
  ASSERT_GE(reader.get(), 0);
  ASSERT_GT(::fcntl(reader.get(), F_SETPIPE_SZ, 4096), 0);
  OutsideStop stop(milliseconds(1000));
  ASSERT_TRUE(stop.ready());

  std::string taken;
  PathPrinterPort port(Path("fifo"), kShortTimeout, [&] {
    if (!stop.started())
      stop.Start();  // lands while the port waits
    else if (stop.Over())
      taken += ReadWaiting(reader.get());  // the printer takes bytes again
  });
  port.Open();
  const std::string sent(3 * 4096, 'x');
  for (const char byte : sent)
    port.Send(static_cast<std::uint8_t>(byte));
  EXPECT_TRUE(stop.Over());
  EXPECT_EQ(taken + ReadWaiting(reader.get()), sent);
}

}  // namespace
}  // namespace quorvel
