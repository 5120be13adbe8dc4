#include "support/pty_harness.h"

#include "support/picture_text.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vterm.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <stdexcept>
#include <system_error>
#include <thread>
#include <utility>

extern char** environ;

namespace quorvel {
namespace {

using Clock = std::chrono::steady_clock;

// What /proc's syscall file says of a process: the number of the call it is blocked in and the
// first three arguments; "running" alone when it is in none.
struct BlockedCall {
  std::string number, fds, count, limit;
};

BlockedCall ReadBlockedCall(pid_t pid) {
  std::ifstream file("/proc/" + std::to_string(pid) + "/syscall");
  BlockedCall call;
  file >> call.number >> call.fds >> call.count >> call.limit;
  return call;
}

// How /proc shows a process asleep in poll or ppoll, and asleep there without a deadline (poll's
// third argument, the timeout, -1; ppoll's, the address of the timeout, null).
struct PollSleep {
  std::set<std::string> numbers;
  std::set<std::pair<std::string, std::string>> withoutDeadline;  // number and third argument
};

// A child asleep in poll, or in ppoll, with no deadline, watched until /proc shows the same call
// twice in a row; nothing when it shows none within a few seconds.
std::optional<BlockedCall> ChildAsleepInPoll(bool ppollCall) {
  int fds[2];
  if (pipe(fds) != 0)
    return std::nullopt;
  const pid_t child = fork();
  if (child == 0) {
    pollfd wait = {fds[0], POLLIN, 0};
    if (ppollCall)
      ppoll(&wait, 1, nullptr, nullptr);
    else
      poll(&wait, 1, -1);
    _exit(0);
  }
  std::optional<BlockedCall> seen;
  if (child > 0) {
    std::string last;
    const Clock::time_point deadline = Clock::now() + std::chrono::seconds(5);
    while (Clock::now() < deadline) {
      const BlockedCall call = ReadBlockedCall(child);
      const std::string line = call.number + " " + call.limit;
      if (!call.number.empty() && call.number != "running" && line == last) {
        seen = call;
        break;
      }
      last = line;
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    kill(child, SIGKILL);
    waitpid(child, nullptr, 0);
  }
  close(fds[0]);
  close(fds[1]);
  return seen;
}

// The numbers of this architecture, from <sys/syscall.h>; and, because an emulator such as
// qemu-user makes /proc show the host's calls rather than the emulated program's, whatever a
// child of this process shows asleep in each, found once.
const PollSleep& KnownPollSleep() {
  static const PollSleep known = [] {
    PollSleep sleep;
#ifdef SYS_poll
    sleep.numbers.insert(std::to_string(SYS_poll));
    sleep.withoutDeadline.insert({std::to_string(SYS_poll), "0xffffffff"});
    sleep.withoutDeadline.insert({std::to_string(SYS_poll), "0xffffffffffffffff"});
#endif
    sleep.numbers.insert(std::to_string(SYS_ppoll));
    sleep.withoutDeadline.insert({std::to_string(SYS_ppoll), "0x0"});
    for (const bool ppollCall : {false, true}) {
      if (const std::optional<BlockedCall> call = ChildAsleepInPoll(ppollCall)) {
        sleep.numbers.insert(call->number);
        sleep.withoutDeadline.insert({call->number, call->limit});
      }
    }
    return sleep;
  }();
  return known;
}

// A failed system call in the harness is a broken test set-up, not a test failure.
[[noreturn]] void ThrowErrno(const char* what) {
  throw std::system_error(errno, std::system_category(), what);
}

// The child's environment: a small fixed one, so that the test does not depend on the caller's,
// except the sanitizers' settings.
std::vector<std::string> ChildEnvironment(const std::vector<std::string>& overrides) {
  std::map<std::string, std::string> env = {{"TERM", "xterm-256color"}, {"LANG", "C.UTF-8"}};
  if (const char* path = std::getenv("PATH"))
    env["PATH"] = path;
  for (const char* name : {"ASAN_OPTIONS", "UBSAN_OPTIONS", "LSAN_OPTIONS"}) {
    if (const char* value = std::getenv(name))
      env[name] = value;
  }
  for (const std::string& entry : overrides) {
    const std::size_t equals = entry.find('=');
    const std::string name = entry.substr(0, equals);
    const std::string value = equals == std::string::npos ? "" : entry.substr(equals + 1);
    if (value.empty())
      env.erase(name);
    else
      env[name] = value;
  }
  std::vector<std::string> result;
  for (const auto& [name, value] : env)
    result.push_back(name + "=" + value);
  return result;
}

// Pointers into strings, ended by nullptr, as exec wants them.
std::vector<char*> CStrings(std::vector<std::string>& strings) {
  std::vector<char*> pointers;
  for (std::string& s : strings)
    pointers.push_back(s.data());
  pointers.push_back(nullptr);
  return pointers;
}

// In the child: standard signal handling, no core files, then the program.
[[noreturn]] void Exec(const std::string& program, std::vector<std::string> args,
                       std::vector<std::string> env) {
  sigset_t none;
  sigemptyset(&none);
  sigprocmask(SIG_SETMASK, &none, nullptr);
  for (int signal = 1; signal < NSIG; ++signal)
    std::signal(signal, SIG_DFL);
  rlimit noCore{0, 0};
  setrlimit(RLIMIT_CORE, &noCore);
  args.insert(args.begin(), program);
  auto argv = CStrings(args);
  auto envp = CStrings(env);
  execve(program.c_str(), argv.data(), envp.data());
  _exit(127);
}

// In the child: plays the part of a shell with job control. The program runs in a process group
// of its own in the terminal's foreground, so that Ctrl+Z stops it; this process waits for it to
// end and ends the same way.
[[noreturn]] void RunUnderShell(const std::string& program, std::vector<std::string> args,
                                std::vector<std::string> env, int pidPipe) {
  const pid_t pid = fork();
  if (pid == 0) {
    setpgid(0, 0);
    // Taking the foreground from the background would stop it otherwise.
    std::signal(SIGTTOU, SIG_IGN);
    tcsetpgrp(STDIN_FILENO, getpid());
    Exec(program, std::move(args), std::move(env));
  }
  setpgid(pid, pid);
  [[maybe_unused]] const ssize_t written = write(pidPipe, &pid, sizeof pid);
  int status = 0;
  while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  if (WIFSIGNALED(status)) {
    std::signal(WTERMSIG(status), SIG_DFL);
    kill(getpid(), WTERMSIG(status));
  }
  _exit(WIFEXITED(status) ? WEXITSTATUS(status) : 127);
}

// Appends what is waiting on a non-blocking descriptor; false once it has reached its end.
bool ReadAvailable(int fd, std::string& into) {
  char buffer[4096];
  for (;;) {
    const ssize_t n = read(fd, buffer, sizeof buffer);
    if (n > 0) {
      into.append(buffer, static_cast<std::size_t>(n));
      continue;
    }
    if (n < 0 && errno == EINTR)
      continue;
    return n < 0 && errno == EAGAIN;
  }
}

}  // namespace

// libvterm's view of the terminal's properties, turned into the session's flags.
struct PtySessionCallbacks {
  // Follows the cursor's visibility and which screen is shown.
  static int SetTermProp(VTermProp prop, VTermValue* value, void* user) {
    auto* session = static_cast<PtySession*>(user);
    if (prop == VTERM_PROP_CURSORVISIBLE)
      session->cursorVisible_ = value->boolean != 0;
    else if (prop == VTERM_PROP_ALTSCREEN)
      session->altScreen_ = value->boolean != 0;
    return 1;
  }
  // Follows the cursor.
  static int MoveCursor(VTermPos pos, VTermPos, int, void* user) {
    auto* session = static_cast<PtySession*>(user);
    session->cursorRow_ = pos.row + 1;
    session->cursorCol_ = pos.col + 1;
    return 1;
  }
  // The terminal's answers to queries go back to the program, as a real terminal's would.
  static void Output(const char* bytes, size_t length, void* user) {
    auto* session = static_cast<PtySession*>(user);
    if (session->answers_ != PtySession::Options::Answers::kNone)
      session->Answer(std::string_view(bytes, length));
  }
};

namespace {
const VTermScreenCallbacks kScreenCallbacks = {
    .damage = nullptr,
    .moverect = nullptr,
    .movecursor = PtySessionCallbacks::MoveCursor,
    .settermprop = PtySessionCallbacks::SetTermProp,
    .bell = nullptr,
    .resize = nullptr,
    .sb_pushline = nullptr,
    .sb_popline = nullptr,
};
}  // namespace

// Opens the pty at the wanted size, sets up the emulator and starts the program as the leader of
// a session whose controlling terminal is the pty, as a terminal window would.
PtySession::PtySession(const std::string& program, Options options)
    : rows_(options.rows),
      cols_(options.cols),
      answers_(options.answers),
      holdAnswers_(options.holdAnswers),
      cellPixelWidth_(options.cellPixelWidth),
      cellPixelHeight_(options.cellPixelHeight),
      cellSizeTold_(options.cellSizeTold) {
  winsize size = WindowSize(options.windowRows > 0 ? options.windowRows : rows_,
                            options.windowCols > 0 ? options.windowCols : cols_);
  if (openpty(&master_, &slave_, nullptr, nullptr, &size) != 0)
    ThrowErrno("openpty");
  tcgetattr(slave_, &modesAtStart_);
  int errorPipe[2];
  if (pipe2(errorPipe, O_CLOEXEC) != 0)
    ThrowErrno("pipe2");
  fcntl(master_, F_SETFD, FD_CLOEXEC);
  fcntl(slave_, F_SETFD, FD_CLOEXEC);

  vterm_ = vterm_new(rows_, cols_);
  vterm_set_utf8(vterm_, 1);
  vterm_output_set_callback(vterm_, PtySessionCallbacks::Output, this);
  screen_ = vterm_obtain_screen(vterm_);
  vterm_screen_set_callbacks(screen_, &kScreenCallbacks, this);
  vterm_screen_enable_altscreen(screen_, options.alternateScreen ? 1 : 0);
  vterm_screen_reset(screen_, 1);

  auto env = ChildEnvironment(options.env);
  int pidPipe[2];
  if (pipe2(pidPipe, O_CLOEXEC) != 0)
    ThrowErrno("pipe2");
  child_ = fork();
  if (child_ < 0)
    ThrowErrno("fork");
  if (child_ == 0) {
    setsid();
    ioctl(slave_, TIOCSCTTY, 0);
    dup2(slave_, STDIN_FILENO);
    dup2(slave_, STDOUT_FILENO);
    dup2(errorPipe[1], STDERR_FILENO);
    if (options.jobControl)
      RunUnderShell(program, options.args, env, pidPipe[1]);
    Exec(program, options.args, env);
  }
  close(errorPipe[1]);
  close(pidPipe[1]);
  program_ = child_;
  if (options.jobControl && read(pidPipe[0], &program_, sizeof program_) != sizeof program_)
    ThrowErrno("reading the program's process id");
  close(pidPipe[0]);
  errorPipe_ = errorPipe[0];
  fcntl(master_, F_SETFL, fcntl(master_, F_GETFL) | O_NONBLOCK);
  fcntl(errorPipe_, F_SETFL, fcntl(errorPipe_, F_GETFL) | O_NONBLOCK);
}

// Kills a program still running, so that a failed test leaves nothing behind.
PtySession::~PtySession() {
  if (!status_ && child_ > 0) {
    kill(program_, SIGKILL);
    kill(child_, SIGKILL);
    int status;
    waitpid(child_, &status, 0);
  }
  if (master_ >= 0)
    close(master_);
  if (slave_ >= 0)
    close(slave_);
  close(errorPipe_);
  vterm_free(vterm_);
}

// Notes how much the program will have read once it has taken these bytes too.
void PtySession::Send(std::string_view bytes) {
  readTarget_ = std::max(readTarget_, BytesReadByProgram()) + bytes.size();
  while (!bytes.empty()) {
    const ssize_t n = write(master_, bytes.data(), bytes.size());
    if (n < 0 && (errno == EINTR || errno == EAGAIN))
      continue;
    if (n <= 0)
      ThrowErrno("write to the pty");
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
}

// Counts and keeps the bytes and lets the emulator draw them. libvterm answers the device
// attributes itself; the keyboard-protocol and cell-size queries, which it does not know, are
// answered here, ahead of it.
void PtySession::FeedScreen(const char* bytes, std::size_t length) {
  bytesReceived_ += length;
  output_.append(bytes, length);
  const auto count = [&](std::string_view query) {
    std::size_t queries = 0;
    for (std::size_t at = output_.find(query); at != std::string::npos;
         at = output_.find(query, at + 1))
      ++queries;
    return queries;
  };
  for (const std::size_t queries = count("\x1b[?u"); queriesSeen_ < queries; ++queriesSeen_) {
    if (answers_ == Options::Answers::kKeyboardProtocol)
      Answer("\x1b[?0u");
  }
  for (const std::size_t queries = count("\x1b[16t"); cellQueriesSeen_ < queries;
       ++cellQueriesSeen_) {
    if (answers_ != Options::Answers::kNone && cellSizeTold_ == Options::CellSizeTold::kInAnswer &&
        cellPixelWidth_ > 0 && cellPixelHeight_ > 0)
      Answer("\x1b[6;" + std::to_string(cellPixelHeight_) + ";" + std::to_string(cellPixelWidth_) +
             "t");
  }
  vterm_input_write(vterm_, bytes, length);
}

// An answer is read by the program like a key, so the wait for idleness counts it too: else an
// answer read while a key is still on its way through the pty would pass for the key.
void PtySession::Answer(std::string_view bytes) {
  if (holdAnswers_) {
    heldAnswers_ += bytes;
    return;
  }
  if (bytes.empty())
    return;
  readTarget_ = std::max(readTarget_, BytesReadByProgram()) + bytes.size();
  [[maybe_unused]] const ssize_t n = write(master_, bytes.data(), bytes.size());
}

void PtySession::ReleaseAnswers() {
  holdAnswers_ = false;
  Answer(std::exchange(heldAnswers_, std::string()));
}

// Discards the input queue, as a read by someone else would empty it. What was thrown away will
// never be read, so the program is idle again once it has read what it already has.
void PtySession::FlushTypedInput() {
  tcflush(slave_, TCIFLUSH);
  readTarget_ = BytesReadByProgram();
}

// /proc's syscall line names the call and its arguments: poll's third is the timeout in
// milliseconds (-1: none), ppoll's the address of its timeout (0: none).
bool PtySession::WaitWithoutDeadline(std::chrono::milliseconds timeout) {
  const PollSleep& known = KnownPollSleep();
  return WaitFor(
      [&] {
        if (BytesReadByProgram() < readTarget_ || InputWaiting() != 0)
          return false;
        const BlockedCall call = ReadBlockedCall(program_);
        return known.withoutDeadline.count({call.number, call.limit}) != 0;
      },
      timeout);
}

// VmHWM in /proc's status.
long PtySession::PeakMemoryKiB() const {
  std::ifstream file("/proc/" + std::to_string(program_) + "/status");
  std::string name;
  while (file >> name) {
    if (name == "VmHWM:") {
      long value = 0;
      file >> value;
      return value;
    }
    file.ignore(1 << 12, '\n');
  }
  return 0;
}

// The program leads a session of its own, so its process group has its number.
void PtySession::SignalGroup(int signal) {
  kill(-program_, signal);
}

// Takes in the screen output and the error output alike, so that neither pipe fills up.
void PtySession::Pump(std::chrono::milliseconds wait) {
  // poll passes over a closed master, whose descriptor is -1.
  pollfd fds[2] = {{master_, POLLIN, 0}, {errorPipe_, POLLIN, 0}};
  if (poll(fds, 2, static_cast<int>(wait.count())) <= 0)
    return;
  if (fds[0].revents != 0) {
    std::string bytes;
    ReadAvailable(master_, bytes);
    FeedScreen(bytes.data(), bytes.size());
  }
  if (fds[1].revents != 0)
    ReadAvailable(errorPipe_, errorOutput_);
}

// Reaps the program once it has ended, keeping its wait status.
bool PtySession::Exited() {
  if (status_)
    return true;
  int status;
  if (waitpid(child_, &status, WNOHANG) == child_)
    status_ = status;
  return status_.has_value();
}

// Checks the condition after every read until it holds, the time is up or the program is gone.
bool PtySession::WaitFor(const std::function<bool()>& condition,
                         std::chrono::milliseconds timeout) {
  const auto deadline = Clock::now() + timeout;
  for (;;) {
    Pump(std::chrono::milliseconds(0));
    if (condition())
      return true;
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now());
    if (left.count() <= 0)
      return false;
    if (Exited()) {
      Pump(std::chrono::milliseconds(0));
      return condition();
    }
    // Wakes at the next output; the cap only bounds how late an exit is noticed.
    Pump(std::min(left, std::chrono::milliseconds(50)));
  }
}

// Compares whole rows, every cell of them.
bool PtySession::WaitForPicture(std::string_view picture, int firstRow,
                                std::chrono::milliseconds timeout) {
  const std::vector<std::string> expected = PictureRows(picture);
  return WaitFor(
      [&] {
        for (std::size_t i = 0; i < expected.size(); ++i) {
          if (Row(firstRow + static_cast<int>(i)) != expected[i])
            return false;
        }
        return true;
      },
      timeout);
}

// The kernel's count of the bytes the program has read, from every file.
std::size_t PtySession::BytesReadByProgram() const {
  std::ifstream io("/proc/" + std::to_string(program_) + "/io");
  std::string name;
  std::size_t value = 0;
  while (io >> name >> value) {
    if (name == "rchar:")
      return value;
  }
  return 0;
}

// Whether the program is blocked in poll, where it waits for keys.
bool PtySession::ProgramSleepsInPoll() const {
  return KnownPollSleep().numbers.count(ReadBlockedCall(program_).number) != 0;
}

// The state letter of /proc's stat follows the command name in brackets.
bool PtySession::ProgramStopped() const {
  std::ifstream file("/proc/" + std::to_string(program_) + "/stat");
  std::string stat((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  const std::size_t end = stat.rfind(')');
  return end != std::string::npos && end + 2 < stat.size() && stat[end + 2] == 'T';
}

// Bytes typed that the program has not read yet.
std::size_t PtySession::InputWaiting() const {
  int waiting = 0;
  if (slave_ >= 0)
    ioctl(slave_, FIONREAD, &waiting);
  return static_cast<std::size_t>(waiting);
}

// Idle: everything sent has been read, and the program sleeps waiting for more.
bool PtySession::WaitIdle(std::chrono::milliseconds timeout) {
  // A key just written may not have reached the pty's input queue yet, so an empty queue alone
  // proves nothing: the program's own count of bytes read must have grown by what was sent.
  int quietChecks = 0;
  return WaitFor(
      [&] {
        const bool idle =
            BytesReadByProgram() >= readTarget_ && InputWaiting() == 0 && ProgramSleepsInPoll();
        quietChecks = idle ? quietChecks + 1 : 0;
        // Twice in a row with a poll of the output between: output written just before the
        // program went to sleep has arrived by then.
        if (quietChecks < 2)
          Pump(std::chrono::milliseconds(1));
        return quietChecks >= 2;
      },
      timeout);
}

// Resizes the emulator and the pty; the kernel tells the program with SIGWINCH.
void PtySession::Resize(int rows, int cols) {
  rows_ = rows;
  cols_ = cols;
  vterm_set_size(vterm_, rows, cols);
  ReportWindowSize(rows, cols);
}

void PtySession::SetCellPixels(int width, int height) {
  cellPixelWidth_ = width;
  cellPixelHeight_ = height;
}

void PtySession::ReportWindowSize(int rows, int cols) {
  winsize size = WindowSize(rows, cols);
  ioctl(master_, TIOCSWINSZ, &size);
}

// The pixels are the cells' where the terminal tells them there, cut to what the kernel holds.
winsize PtySession::WindowSize(int rows, int cols) const {
  winsize size{};
  size.ws_row = static_cast<unsigned short>(rows);
  size.ws_col = static_cast<unsigned short>(cols);
  if (cellSizeTold_ == Options::CellSizeTold::kInWindowSize) {
    size.ws_xpixel = static_cast<unsigned short>(std::min(cols * cellPixelWidth_, 65535));
    size.ws_ypixel = static_cast<unsigned short>(std::min(rows * cellPixelHeight_, 65535));
  }
  return size;
}

// Sends the program a signal, as another process would.
void PtySession::Signal(int signal) {
  kill(program_, signal);
}

// After this the screen is frozen: nothing more can be read.
void PtySession::CloseTerminal() {
  close(master_);
  master_ = -1;
}

// Keeps taking in output while waiting, so that the program never blocks on a full pty.
std::optional<int> PtySession::WaitExit(std::chrono::milliseconds timeout) {
  WaitFor([&] { return Exited(); }, timeout);
  if (status_ && slave_ >= 0)
    TakeLastOutput();
  // What it wrote on standard error just before it ended may not have been read yet; now that it
  // has ended, the pipe holds all of it.
  if (status_)
    ReadAvailable(errorPipe_, errorOutput_);
  return status_;
}

// What the program wrote last (curses handing the terminal back) may still be on its way through
// the pty. Once no one holds the program's side open any more, reading the terminal's side gives
// everything still buffered and then fails: then all of it has arrived.
void PtySession::TakeLastOutput() {
  tcgetattr(slave_, &modesAtExit_);
  close(slave_);
  slave_ = -1;
  if (master_ < 0)
    return;
  for (;;) {
    pollfd entry{master_, POLLIN, 0};
    if (poll(&entry, 1, static_cast<int>(kTimeout.count())) <= 0)
      return;
    char buffer[4096];
    const ssize_t n = read(master_, buffer, sizeof buffer);
    if (n < 0 && (errno == EINTR || errno == EAGAIN))
      continue;
    if (n <= 0)
      return;
    FeedScreen(buffer, static_cast<std::size_t>(n));
  }
}

// Empty cells read as blanks.
std::string PtySession::Row(int row) const {
  std::string text;
  for (int col = 0; col < cols_; ++col) {
    VTermScreenCell cell{};
    vterm_screen_get_cell(screen_, VTermPos{row - 1, col}, &cell);
    if (cell.chars[0] == 0) {
      text += ' ';
      continue;
    }
    if (cell.chars[0] == static_cast<uint32_t>(-1))
      continue;  // the right half of a wide glyph
    for (int i = 0; i < VTERM_MAX_CHARS_PER_CELL && cell.chars[i] != 0; ++i)
      AppendUtf8(text, cell.chars[i]);
  }
  return text;
}

// lastRow 0 means the bottom row.
std::string PtySession::Picture(int firstRow, int lastRow) const {
  if (lastRow == 0)
    lastRow = rows_;
  std::string picture;
  for (int row = firstRow; row <= lastRow; ++row)
    picture += Row(row) + "|\n";
  return picture;
}

// Read through the program's side of the pty; once it has ended, as they were when it did.
termios PtySession::Modes() const {
  if (slave_ < 0)
    return modesAtExit_;
  termios modes{};
  tcgetattr(slave_, &modes);
  return modes;
}

// Collects both outputs until the program closes them, then its wait status.
PlainRun RunWithoutTerminal(const std::string& program, const std::vector<std::string>& args,
                            bool terminalInput) {
  int output[2];
  int errors[2];
  if (pipe2(output, O_CLOEXEC) != 0 || pipe2(errors, O_CLOEXEC) != 0)
    ThrowErrno("pipe2");
  int input = open("/dev/null", O_RDONLY | O_CLOEXEC);
  int master = -1;
  if (terminalInput) {
    close(input);
    if (openpty(&master, &input, nullptr, nullptr, nullptr) != 0)
      ThrowErrno("openpty");
    fcntl(master, F_SETFD, FD_CLOEXEC);
  }
  auto env = ChildEnvironment({});
  const pid_t pid = fork();
  if (pid < 0)
    ThrowErrno("fork");
  if (pid == 0) {
    setsid();
    if (terminalInput)
      ioctl(input, TIOCSCTTY, 0);
    dup2(input, STDIN_FILENO);
    dup2(output[1], STDOUT_FILENO);
    dup2(errors[1], STDERR_FILENO);
    Exec(program, args, env);
  }
  close(output[1]);
  close(errors[1]);
  close(input);
  PlainRun run;
  pollfd fds[2] = {{output[0], POLLIN, 0}, {errors[0], POLLIN, 0}};
  int open = 2;
  while (open > 0 && poll(fds, 2, static_cast<int>(PtySession::kTimeout.count())) > 0) {
    for (int i = 0; i < 2; ++i) {
      if (fds[i].revents == 0)
        continue;
      char buffer[4096];
      const ssize_t n = read(fds[i].fd, buffer, sizeof buffer);
      if (n > 0) {
        (i == 0 ? run.output : run.errorOutput).append(buffer, static_cast<std::size_t>(n));
      } else {
        fds[i].fd = -1;
        --open;
      }
    }
  }
  waitpid(pid, &run.status, 0);
  close(output[0]);
  close(errors[0]);
  if (master >= 0)
    close(master);
  return run;
}

}  // namespace quorvel
