#include "printer/dead_nameserver.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <net/if.h>
#include <netinet/in.h>
#include <poll.h>
#include <sched.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/mount.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <system_error>

namespace quorvel {

namespace fs = std::filesystem;

namespace {

// What the holder reports on its status pipe: the step that failed and its errno, or 0, 0.
struct Status {
  int step = 0;
  int error = 0;
};

constexpr const char* kSteps[] = {
    "ready",
    "unshare of the mount and network namespaces (it takes root)",
    "making the mounts private",
    "binding a resolv.conf over /etc/resolv.conf",
    "binding an nsswitch.conf over /etc/nsswitch.conf",
    "bringing the loopback interface up",
    "binding 127.0.0.1:53",
};

// A socket of the kind, bound to 127.0.0.1:53; -1 when it cannot be.
int NameserverSocket(int type) {
  const int fd = ::socket(AF_INET, type | SOCK_CLOEXEC, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  address.sin_port = htons(53);
  if (fd < 0 || ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
      (type == SOCK_STREAM && ::listen(fd, 64) != 0))
    return -1;
  return fd;
}

bool BringLoopbackUp() {
  const int fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
  ifreq request{};
  std::strncpy(request.ifr_name, "lo", IFNAMSIZ - 1);
  const bool up = fd >= 0 && ::ioctl(fd, SIOCGIFFLAGS, &request) == 0 &&
                  (request.ifr_flags |= IFF_UP, ::ioctl(fd, SIOCSIFFLAGS, &request) == 0);
  if (fd >= 0)
    ::close(fd);
  return up;
}

// Sends the status, with the descriptor when there is one.
void Report(int channel, Status status, int fd) {
  iovec data{&status, sizeof status};
  alignas(cmsghdr) char control[CMSG_SPACE(sizeof(int))] = {};
  msghdr message{};
  message.msg_iov = &data;
  message.msg_iovlen = 1;
  if (fd >= 0) {
    message.msg_control = control;
    message.msg_controllen = sizeof control;
    cmsghdr* header = CMSG_FIRSTHDR(&message);
    header->cmsg_level = SOL_SOCKET;
    header->cmsg_type = SCM_RIGHTS;
    header->cmsg_len = CMSG_LEN(sizeof(int));
    std::memcpy(CMSG_DATA(header), &fd, sizeof fd);
  }
  [[maybe_unused]] const ssize_t n = ::sendmsg(channel, &message, MSG_NOSIGNAL);
}

// The status the holder reports, and the descriptor it sent with it or -1.
Status Receive(int channel, int& fd) {
  Status status{1, 0};
  fd = -1;
  pollfd waiting{channel, POLLIN, 0};
  if (::poll(&waiting, 1, 10'000) <= 0)
    return {1, ETIMEDOUT};
  iovec data{&status, sizeof status};
  alignas(cmsghdr) char control[CMSG_SPACE(sizeof(int))] = {};
  msghdr message{};
  message.msg_iov = &data;
  message.msg_iovlen = 1;
  message.msg_control = control;
  message.msg_controllen = sizeof control;
  if (::recvmsg(channel, &message, MSG_CMSG_CLOEXEC) != sizeof status)
    return {1, EPROTO};
  const cmsghdr* header = CMSG_FIRSTHDR(&message);
  if (header != nullptr && header->cmsg_type == SCM_RIGHTS)
    std::memcpy(&fd, CMSG_DATA(header), sizeof fd);
  return status;
}

// Makes the namespaces and the nameserver in the calling process, and reports how far it got on
// the channel, with the nameserver's socket when it got there: only system calls, as in a child
// just forked from a process that may have other threads. True when it is made.
bool Make(const char* resolv, const char* nsswitch, int channel) {
  const auto fail = [channel](int step) {
    Report(channel, {step, errno}, -1);
    return false;
  };
  if (::unshare(CLONE_NEWNS | CLONE_NEWNET) != 0)
    return fail(1);
  if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
    return fail(2);
  if (::mount(resolv, "/etc/resolv.conf", nullptr, MS_BIND, nullptr) != 0)
    return fail(3);
  if (::access("/etc/nsswitch.conf", F_OK) == 0 &&
      ::mount(nsswitch, "/etc/nsswitch.conf", nullptr, MS_BIND, nullptr) != 0)
    return fail(4);
  if (!BringLoopbackUp())
    return fail(5);
  const int udp = NameserverSocket(SOCK_DGRAM);
  const int tcp = NameserverSocket(SOCK_STREAM);  // taken into the backlog, never accepted
  if (udp < 0 || tcp < 0)
    return fail(6);
  Report(channel, {0, 0}, udp);
  ::close(udp);  // the receiver holds it now
  return true;
}

// The holder, in the child: it makes the namespaces, then waits to be killed.
[[noreturn]] void Hold(const char* resolv, const char* nsswitch, int channel) {
  ::prctl(PR_SET_PDEATHSIG, SIGKILL);
  if (!Make(resolv, nsswitch, channel))
    ::_exit(1);
  for (;;)
    ::pause();
}

// The first of the folders that holds the program, or nothing.
std::string FindProgram(const std::string& name) {
  for (const char* folder : {"/usr/bin", "/bin", "/usr/sbin", "/sbin"}) {
    const fs::path candidate = fs::path(folder) / name;
    if (::access(candidate.c_str(), X_OK) == 0)
      return candidate;
  }
  return {};
}

}  // namespace

DeadNameserver::DeadNameserver() {
  if (::geteuid() != 0) {
    whyNot_ = "making namespaces and mounts takes root (the tests run as uid " +
              std::to_string(::geteuid()) + ")";
    return;
  }
  nsenter_ = FindProgram("nsenter");
  if (nsenter_.empty()) {
    whyNot_ = "nsenter is not installed (util-linux)";
    return;
  }
  std::string pattern = (fs::temp_directory_path() / "quorvel-dns-XXXXXX").string();
  if (::mkdtemp(pattern.data()) == nullptr) {
    whyNot_ = "cannot make a temporary folder";
    return;
  }
  folder_ = pattern;
  std::ofstream(folder_ / "resolv.conf") << "nameserver 127.0.0.1\noptions timeout:30 attempts:1\n";
  std::ofstream(folder_ / "nsswitch.conf")
      << "passwd: files\ngroup: files\nshadow: files\nhosts: files dns\nnetworks: files\n"
         "protocols: files\nservices: files\n";
  resolv_ = (folder_ / "resolv.conf").string();
  nsswitch_ = (folder_ / "nsswitch.conf").string();
  int channel[2];
  if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, channel) != 0) {
    whyNot_ = "cannot make a socket pair";
    return;
  }
  const pid_t pid = ::fork();
  if (pid < 0) {
    whyNot_ = "cannot fork";
    ::close(channel[0]);
    ::close(channel[1]);
    return;
  }
  if (pid == 0) {
    ::close(channel[0]);
    Hold(resolv_.c_str(), nsswitch_.c_str(), channel[1]);
  }
  int queries = -1;
  const Status status = Receive(channel[0], queries);
  if (status.step != 0 || queries < 0) {
    ::kill(pid, SIGKILL);
    ::waitpid(pid, nullptr, 0);
    ::close(channel[0]);
    ::close(channel[1]);
    if (queries >= 0)
      ::close(queries);
    whyNot_ = std::string(kSteps[status.step]) + " failed: " + std::strerror(status.error);
    return;
  }
  holder_ = pid;
  queries_ = queries;
  // Kept for the nameservers MakeHere makes.
  channelIn_ = channel[0];
  channelOut_ = channel[1];
}

DeadNameserver::~DeadNameserver() {
  if (holder_ > 0) {
    ::kill(holder_, SIGKILL);
    ::waitpid(holder_, nullptr, 0);
  }
  for (const int fd : {queries_, channelIn_, channelOut_}) {
    if (fd >= 0)
      ::close(fd);
  }
  if (!folder_.empty()) {
    std::error_code ignored;
    fs::remove_all(folder_, ignored);
  }
}

std::vector<std::string> DeadNameserver::Command(const std::vector<std::string>& program) const {
  const std::string namespaces = "/proc/" + std::to_string(holder_) + "/ns/";
  std::vector<std::string> command = {nsenter_, "--net=" + namespaces + "net",
                                      "--mount=" + namespaces + "mnt", "--"};
  command.insert(command.end(), program.begin(), program.end());
  return command;
}

bool DeadNameserver::MakeHere() const {
  return Make(resolv_.c_str(), nsswitch_.c_str(), channelOut_);
}

// What has come is read and thrown away, so that the next wait is for a query after it. A
// nameserver made since by MakeHere is the one waited on from then on.
bool DeadNameserver::WaitForQuery(std::chrono::milliseconds timeout) {
  const auto until = std::chrono::steady_clock::now() + timeout;
  for (;;) {
    pollfd waiting[2] = {{queries_, POLLIN, 0}, {channelIn_, POLLIN, 0}};
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        until - std::chrono::steady_clock::now());
    if (::poll(waiting, 2, static_cast<int>(std::max<long long>(left.count(), 0))) <= 0)
      return false;
    if ((waiting[1].revents & POLLIN) != 0) {
      int made = -1;
      if (Receive(channelIn_, made).step == 0 && made >= 0) {
        ::close(queries_);
        queries_ = made;
      }
      continue;
    }
    char query[512];
    while (::recv(queries_, query, sizeof query, MSG_DONTWAIT) > 0) {
    }
    return true;
  }
}

}  // namespace quorvel
