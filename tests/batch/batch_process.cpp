/*
 * Runs the built program as a child process for the tests and collects its output, messages and
 * exit status. RunQuorvel puts the input in a temporary file, forks, and lets ExecQuorvel replace
 * the child with the program. The parent then reads both pipes through ReadOutputs and only
 * afterwards waits for the child. ScratchDirectory supplies the files that tests name on the
 * command line.
 */
#include "batch_process.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <system_error>

namespace quorvel {

namespace {

[[noreturn]] void ThrowErrno(const char* what) {
  throw std::system_error(errno, std::generic_category(), what);
}

// The input as an unlinked file, as a shell's redirection gives it.
int InputFile(const std::string& input) {
  char path[] = "/tmp/quorvel-batch-input-XXXXXX";
  const int fd = ::mkstemp(path);
  if (fd < 0)
    ThrowErrno("mkstemp");
  ::unlink(path);
  std::size_t written = 0;
  // A write may take fewer bytes than asked, so the loop goes on from where the last one stopped.
  while (written < input.size()) {
    const ssize_t n = ::write(fd, input.data() + written, input.size() - written);
    if (n <= 0)
      ThrowErrno("write");
    written += static_cast<std::size_t>(n);
  }
  ::lseek(fd, 0, SEEK_SET);
  // The child's duplicate shares this descriptor's offset, so it must stand at 0 again for the
  // child to read the input.
  return fd;
}

// Reads both pipes to their ends; with `closeAfterLine`, the output pipe is closed once its first
// line has arrived.
void ReadOutputs(int output, int errors, bool closeAfterLine, BatchProcess& run) {
  pollfd fds[2] = {{output, POLLIN, 0}, {errors, POLLIN, 0}};
  int open = output >= 0 ? 2 : 1;
  // poll skips a negative descriptor and sets its revents to 0.
  if (output < 0)
    fds[0].fd = -1;
  while (open > 0 && ::poll(fds, 2, 20'000) > 0) {
    for (int i = 0; i < 2; ++i) {
      // A hang-up also counts here: the read then returns 0 and the pipe is closed.
      if (fds[i].revents == 0)
        continue;
      char buffer[4096];
      const ssize_t n = ::read(fds[i].fd, buffer, sizeof buffer);
      if (n > 0)
        (i == 0 ? run.output : run.errorOutput).append(buffer, static_cast<std::size_t>(n));
      const bool lineSeen = i == 0 && closeAfterLine && run.output.find('\n') != std::string::npos;
      if (n <= 0 || lineSeen) {
        ::close(fds[i].fd);
        fds[i].fd = -1;
        --open;
      }
    }
  }
}

}  // namespace

void ExecQuorvel(const std::vector<std::string>& args) {
  std::vector<std::string> argv = {QUORVEL_BINARY};
  argv.insert(argv.end(), args.begin(), args.end());
  std::vector<char*> pointers;
  for (std::string& arg : argv)
    pointers.push_back(arg.data());
  // execv needs the null at the end. The pointers reach into the strings of `argv`, which must not
  // change from here on.
  pointers.push_back(nullptr);
  ::execv(pointers[0], pointers.data());
  ::_exit(127);
}

BatchProcess RunQuorvel(const std::vector<std::string>& args, const std::string& input,
                        OutputTo outputTo) {
  const int in = InputFile(input);
  int output[2] = {-1, -1};
  int errors[2];
  if (::pipe2(errors, O_CLOEXEC) != 0)
    ThrowErrno("pipe2");
  int outputEnd;
  if (outputTo == OutputTo::kFullDevice) {
    outputEnd = ::open("/dev/full", O_WRONLY | O_CLOEXEC);
    if (outputEnd < 0)
      ThrowErrno("open /dev/full");
  } else {
    if (::pipe2(output, O_CLOEXEC) != 0)
      ThrowErrno("pipe2");
    outputEnd = output[1];
  }
  const pid_t pid = ::fork();
  if (pid < 0)
    ThrowErrno("fork");
  if (pid == 0) {
    ::setsid();  // no controlling terminal
    ::dup2(in, STDIN_FILENO);
    ::dup2(outputEnd, STDOUT_FILENO);
    ::dup2(errors[1], STDERR_FILENO);
    ExecQuorvel(args);
  }
  ::close(in);
  ::close(outputEnd);
  ::close(errors[1]);
  // The parent's copies of the write ends are closed by now; otherwise the reads would never reach
  // an end. Reading comes before waitpid, since a child blocked on a full pipe would never exit.
  BatchProcess run;
  ReadOutputs(output[0], errors[0], outputTo == OutputTo::kClosedPipe, run);
  int status = 0;
  ::waitpid(pid, &status, 0);
  // A child ended by signal 9 gives 137.
  run.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  return run;
}

ScratchDirectory::ScratchDirectory() {
  char path[] = "/tmp/quorvel-batch-XXXXXX";
  if (::mkdtemp(path) == nullptr)
    ThrowErrno("mkdtemp");
  // mkdtemp has replaced the X's in place, so the name is taken only now.
  path_ = path;
}

ScratchDirectory::~ScratchDirectory() {
  // With an error code remove_all reports failures without throwing a filesystem error out of the
  // destructor.
  std::error_code ignored;
  std::filesystem::remove_all(path_, ignored);
}

std::string ScratchDirectory::Write(const std::string& name, const std::string& contents) const {
  const std::string file = path_ + "/" + name;
  // The unnamed stream is closed at the end of this statement, so the file is written out before
  // its path is returned.
  std::ofstream(file, std::ios::binary) << contents;
  return file;
}

std::vector<std::string> CommaFields(const std::string& line) {
  // Starts with one field, so an empty line gives one empty field and "a,,b" gives three.
  std::vector<std::string> fields(1);
  for (char c : line) {
    if (c == ',')
      fields.emplace_back();
    else
      fields.back() += c;
  }
  return fields;
}

}  // namespace quorvel
