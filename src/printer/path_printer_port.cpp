#include "printer/path_printer_port.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <climits>
#include <cstdlib>
#include <string>
#include <string_view>
#include <system_error>
#include <thread>

#include "base/fault.h"
#include "base/milliseconds_left.h"
#include "base/printable_text.h"
#include "printer/printer_deadline.h"
#include "printer/stopped_time.h"
#include "printer/timeout_text.h"

namespace quorvel {

namespace {

// Every descriptor is non-blocking, so neither a FIFO without a reader nor a dead printer can
// hold the program; the descriptor stays out of child processes and never becomes a terminal's
// controlling one.
constexpr int kOpenFlags = O_WRONLY | O_APPEND | O_NONBLOCK | O_CLOEXEC | O_NOCTTY;

// How long to wait before trying again a device that says it is ready but takes nothing (the
// parallel port driver has no readiness notice, so poll always answers at once).
constexpr std::chrono::milliseconds kRetryPause(10);

// The one fault, naming the printer and what went wrong.
[[noreturn]] void ThrowPrinterFault(const std::string& path, std::string_view what) {
  throw Fault("printer " + PrintableText(path) + ": " + std::string(what));
}

// The fault for a failed system call, worded by the C library.
[[noreturn]] void ThrowErrnoFault(const std::string& path, int error) {
  ThrowPrinterFault(path, std::system_category().message(error));
}

// True for a folder that is /dev or lies within it, where only devices live.
bool IsDeviceFolder(std::string_view folder) {
  return folder == "/dev" || folder.starts_with("/dev/");
}

// open() that carries on through signals; returns the descriptor or -1 with errno set.
int OpenRetrying(const std::string& path, int flags) {
  int fd;
  do {
    fd = ::open(path.c_str(), flags, 0666);
  } while (fd < 0 && errno == EINTR);
  return fd;
}

// Opens an existing printer, or creates a regular file in its place outside /dev. The folder is
// resolved first so that a relative, ..-containing or linked path into /dev is treated as one;
// the file itself is created only with O_EXCL, which never follows a link to make a file
// somewhere the user did not name.
int OpenPrinter(const std::string& path) {
  if (path.starts_with("/dev/"))
    return OpenRetrying(path, kOpenFlags);

  const std::size_t slash = path.rfind('/');
  const std::string folder =
      slash == std::string::npos ? "." : (slash == 0 ? "/" : path.substr(0, slash));
  std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  if (name.empty())
    name = ".";  // a trailing slash names the folder itself, which cannot be written

  char resolved[PATH_MAX];
  if (::realpath(folder.c_str(), resolved) == nullptr)
    return -1;
  const std::string_view resolvedFolder(resolved);
  const std::string target =
      (resolvedFolder == "/" ? std::string() : std::string(resolvedFolder)) + "/" + name;

  int fd = OpenRetrying(target, kOpenFlags);
  if (fd >= 0 || errno != ENOENT || IsDeviceFolder(resolvedFolder))
    return fd;
  fd = OpenRetrying(target, kOpenFlags | O_CREAT | O_EXCL);
  if (fd < 0 && errno == EEXIST) {
    // Someone else made it meanwhile, or it is a link to nothing: open what is there, if anything.
    fd = OpenRetrying(target, kOpenFlags);
  }
  return fd;
}

// The device a terminal's descriptor is, whatever name opened it: /dev/tty names the controlling
// terminal, whose own device the system tells where it can (TIOCGDEV; qemu-user cannot).
dev_t TerminalDevice(int fd) {
  unsigned int device = 0;
  if (::ioctl(fd, TIOCGDEV, &device) == 0)
    return static_cast<dev_t>(device);
  struct stat info {};
  return ::fstat(fd, &info) == 0 ? info.st_rdev : 0;
}

// True when the descriptor is the terminal the program draws on: its standard input or output.
bool IsOwnTerminal(int fd) {
  if (::isatty(fd) == 0)
    return false;
  const dev_t printer = TerminalDevice(fd);
  for (const int own : {STDIN_FILENO, STDOUT_FILENO}) {
    if (::isatty(own) != 0 && TerminalDevice(own) == printer)
      return true;
  }
  // /dev/tty itself, where its device could not be told: the controlling terminal, the program's
  // when its standard input or output is that terminal.
  return printer == makedev(5, 0) &&
         (::tcgetsid(STDIN_FILENO) != -1 || ::tcgetsid(STDOUT_FILENO) != -1);
}

// Waits until fd can take a byte or the deadline passes; false when the time is up. The wait is
// cut into slices so that whileWaiting runs between them, off the printer's clock, as is the time
// the process stood stopped from outside.
bool WaitWritable(int fd, PrinterDeadline& deadline, const std::function<void()>& whileWaiting) {
  StoppedTime stopped;
  for (;;) {
    deadline.MoveOn(stopped.Awake(PrinterDeadline::Clock::now()));
    if (whileWaiting) {
      deadline.OffTheClock(whileWaiting);
      stopped.Restart(PrinterDeadline::Clock::now());
    }
    const auto now = PrinterDeadline::Clock::now();
    if (now >= deadline.end())
      return false;
    const auto slice =
        std::min(MillisecondsLeft(deadline.end(), now), PathPrinterPort::kWaitingCheck);
    pollfd entry{fd, POLLOUT, 0};
    const int ready = ::poll(&entry, 1, static_cast<int>(slice.count()));
    if (ready > 0)
      return true;
    if (ready < 0 && errno != EINTR)
      return true;  // let the next write report what is wrong
  }
}

}  // namespace

PathPrinterPort::PathPrinterPort(std::string path, std::chrono::milliseconds timeout,
                                 std::function<void()> whileWaiting)
    : path_(std::move(path)), timeout_(timeout), whileWaiting_(std::move(whileWaiting)) {}

// Closes the printer without sending anything more.
PathPrinterPort::~PathPrinterPort() {
  if (fd_ >= 0)
    ::close(fd_);
}

// An open printer stays as it is. The program's own terminal is never one: a report written
// there would land over the screen.
void PathPrinterPort::Open() {
  if (fd_ >= 0)
    return;
  const int fd = OpenPrinter(path_);
  if (fd < 0)
    ThrowErrnoFault(path_, errno);
  if (IsOwnTerminal(fd)) {
    ::close(fd);
    ThrowPrinterFault(path_, "is this program's terminal");
  }
  fd_ = fd;
}

// A user who prints the file and removes it, or moves it away, expects the next report in a new
// file at the path, not in one nobody can reach any more. Devices are left alone: they stay open.
void PathPrinterPort::LetGoOfAStaleFile() {
  if (fd_ < 0)
    return;
  struct stat open {};
  if (::fstat(fd_, &open) != 0 || !S_ISREG(open.st_mode))
    return;
  struct stat named {};
  if (::stat(path_.c_str(), &named) == 0 && named.st_dev == open.st_dev &&
      named.st_ino == open.st_ino)
    return;
  ::close(fd_);
  fd_ = -1;
}

// A failure closes the printer, so the next byte (of the next report) opens it afresh: a reader
// that came back or a printer switched on again is found.
void PathPrinterPort::Send(std::uint8_t byte) {
  if (checkPath_) {
    checkPath_ = false;
    LetGoOfAStaleFile();
  }
  Open();
  PrinterDeadline deadline(PrinterDeadline::Clock::now() + timeout_);
  bool saidReady = false;
  for (;;) {
    const ssize_t written = ::write(fd_, &byte, 1);
    if (written == 1)
      return;
    const int error = written < 0 ? errno : EAGAIN;
    if (error == EINTR)
      continue;
    if (error != EAGAIN && error != EWOULDBLOCK) {
      ::close(fd_);
      fd_ = -1;
      ThrowErrnoFault(path_, error);
    }
    if (saidReady) {
      // The device claimed to be ready and still took nothing: pause rather than spin.
      const auto left = deadline.end() - PrinterDeadline::Clock::now();
      std::this_thread::sleep_for(std::min<std::chrono::steady_clock::duration>(kRetryPause, left));
    }
    saidReady = WaitWritable(fd_, deadline, whileWaiting_);
    if (!saidReady) {
      ::close(fd_);
      fd_ = -1;
      ThrowPrinterFault(path_, "no byte taken in " + TimeoutText(timeout_));
    }
  }
}

}  // namespace quorvel
