#include "printer/private_cupsd.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <sstream>
#include <system_error>
#include <thread>
#include <utility>

#include "printer/loopback_listener.h"

extern char** environ;

namespace quorvel {

namespace fs = std::filesystem;

namespace {

// The backend: prints nothing anywhere but appends each job to the file of its device URI, then
// the job's number and title to a list beside it, so that a listed job is there whole. Run with
// no arguments, it names itself as backends do.
constexpr const char* kBackend = R"(#!/bin/sh
if [ $# -eq 0 ]; then
  echo 'direct quorveltest "Unknown" "Quorvel test backend"'
  exit 0
fi
out="${DEVICE_URI#*:}"
if [ -n "$6" ]; then cat "$6" >>"$out" || exit 1; else cat >>"$out" || exit 1; fi
printf '%s %s\n' "$1" "$3" >>"$out.jobs"
)";

// True when something accepts connections on 127.0.0.1 at the port.
bool Answers(int port) {
  const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0)
    return false;
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  address.sin_port = htons(static_cast<std::uint16_t>(port));
  const bool answered = ::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
  ::close(fd);
  return answered;
}

// The first of the folders that holds the program, or nothing.
std::string FindProgram(const std::string& name) {
  std::string path = std::getenv("PATH") ? std::getenv("PATH") : "";
  path += ":/usr/sbin:/sbin:/usr/bin:/bin";
  std::stringstream folders(path);
  for (std::string folder; std::getline(folders, folder, ':');) {
    if (folder.empty())
      continue;
    const fs::path candidate = fs::path(folder) / name;
    if (::access(candidate.c_str(), X_OK) == 0)
      return candidate;
  }
  return {};
}

// The environment of this process without the entries named, with `extra` on top.
std::vector<std::string> EnvironmentWith(const std::vector<std::string>& extra) {
  std::vector<std::string> entries;
  for (char** entry = environ; *entry != nullptr; ++entry) {
    const std::string text(*entry);
    const std::string name = text.substr(0, text.find('='));
    bool replaced = name == "LPDEST" || name == "PRINTER";  // a user's default stays out
    for (const std::string& e : extra)
      replaced = replaced || e.substr(0, e.find('=')) == name;
    if (!replaced)
      entries.push_back(text);
  }
  entries.insert(entries.end(), extra.begin(), extra.end());
  return entries;
}

// Starts a program with the environment given, its output into the log; its pid, or -1.
pid_t Spawn(const std::vector<std::string>& command, const std::vector<std::string>& environment,
            const fs::path& log) {
  std::vector<char*> argv;
  for (const std::string& a : command)
    argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  std::vector<char*> envp;
  for (const std::string& e : environment)
    envp.push_back(const_cast<char*>(e.c_str()));
  envp.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, log.c_str(),
                                   O_WRONLY | O_CREAT | O_APPEND, 0600);
  posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
  pid_t pid = -1;
  if (::posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data()) != 0)
    pid = -1;
  posix_spawn_file_actions_destroy(&actions);
  return pid;
}

// Everything the file holds, or nothing.
std::string Contents(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

}  // namespace

bool InContinuousIntegration() {
  const char* ci = std::getenv("CI");
  return ci != nullptr && *ci != '\0' && std::string_view(ci) != "false";
}

PrivateCupsd::PrivateCupsd(std::string moreConfiguration)
    : moreConfiguration_(std::move(moreConfiguration)) {
  std::string pattern = (fs::temp_directory_path() / "quorvel-cupsd-XXXXXX").string();
  if (::mkdtemp(pattern.data()) == nullptr) {
    whyNot_ = "cannot make a temporary folder";
    return;
  }
  folder_ = pattern;
  // The scheduler's own user (lp) must reach its spool through the folder.
  ::chmod(folder_.c_str(), 0755);
  if (::geteuid() != 0) {
    whyNot_ = "cupsd needs to run as root to start its jobs (the tests run as uid " +
              std::to_string(::geteuid()) + ")";
    return;
  }
  port_ = FreeLoopbackPort();
  if (port_ == 0 || !WriteConfiguration())
    return;
  Start();
}

PrivateCupsd::~PrivateCupsd() {
  Stop();
  if (!folder_.empty()) {
    std::error_code ignored;
    fs::remove_all(folder_, ignored);
  }
}

// The configuration files and folders, the links to the system's server programs and the
// backend. Only a raw queue's job reaches the backend unchanged, so no filters are needed.
bool PrivateCupsd::WriteConfiguration() {
  const std::string cupsConfig = FindProgram("cups-config");
  if (FindProgram("cupsd").empty() || cupsConfig.empty()) {
    whyNot_ = "cupsd or cups-config is not installed (cups-daemon, libcups2-dev)";
    return false;
  }
  std::error_code error;
  for (const char* sub :
       {"conf", "spool/tmp", "cache", "state", "log", "bin/backend", "home", "out"})
    fs::create_directories(folder_ / sub, error);
  const fs::path serverBin = [&] {
    const fs::path log = folder_ / "log" / "cups-config";
    const pid_t pid = Spawn({cupsConfig, "--serverbin"}, EnvironmentWith({}), log);
    int status = 0;
    if (pid > 0)
      ::waitpid(pid, &status, 0);
    std::string text = Contents(log);
    while (!text.empty() && (text.back() == '\n' || text.back() == ' '))
      text.pop_back();
    return fs::path(text);
  }();
  if (serverBin.empty() || !fs::is_directory(serverBin)) {
    whyNot_ = "cups-config --serverbin names no folder";
    return false;
  }
  for (const auto& entry : fs::directory_iterator(serverBin, error)) {
    if (entry.path().filename() != "backend")
      fs::create_symlink(entry.path(), folder_ / "bin" / entry.path().filename(), error);
  }
  for (const auto& entry : fs::directory_iterator(serverBin / "backend", error))
    fs::create_symlink(entry.path(), folder_ / "bin" / "backend" / entry.path().filename(), error);
  const fs::path backend = folder_ / "bin" / "backend" / "quorveltest";
  std::ofstream(backend) << kBackend;
  // 0700: cupsd runs a backend that others may not run as root, so it can write anywhere here.
  ::chmod(backend.c_str(), 0700);

  const std::string f = folder_.string();
  std::ofstream(folder_ / "conf" / "cupsd.conf")
      << "Listen 127.0.0.1:" << port_ << "\n"
      << "Browsing No\nWebInterface No\nLogLevel info\nDefaultAuthType Basic\n"
      << "<Policy default>\n"
         "  <Limit All>\n    Order deny,allow\n  </Limit>\n"
         "</Policy>\n"
         "<Policy authenticated>\n"
         "  <Limit Create-Job Print-Job Send-Document>\n"
         "    AuthType Basic\n    Require valid-user\n    Order deny,allow\n  </Limit>\n"
         "  <Limit All>\n    Order deny,allow\n  </Limit>\n"
         "</Policy>\n"
      << moreConfiguration_ << "\n";
  std::ofstream(folder_ / "conf" / "cups-files.conf")
      << "ServerRoot " << f << "/conf\nServerBin " << f << "/bin\n"
      << "RequestRoot " << f << "/spool\nTempDir " << f << "/spool/tmp\n"
      << "CacheDir " << f << "/cache\nStateDir " << f << "/state\n"
      << "ErrorLog " << f << "/log/error_log\nAccessLog " << f << "/log/access_log\n"
      << "PageLog " << f << "/log/page_log\nPrintcap " << f << "/state/printcap\n"
      << "User lp\nGroup lp\nSystemGroup root\n";
  return true;
}

bool PrivateCupsd::Start() {
  if (pid_ > 0)
    return true;
  const std::string f = folder_.string();
  pid_ = Spawn(
      {FindProgram("cupsd"), "-f", "-c", f + "/conf/cupsd.conf", "-s", f + "/conf/cups-files.conf"},
      EnvironmentWith({}), folder_ / "log" / "cupsd-output");
  if (pid_ <= 0) {
    pid_ = -1;
    whyNot_ = "cannot start cupsd";
    return false;
  }
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (std::chrono::steady_clock::now() < deadline) {
    int status = 0;
    if (::waitpid(pid_, &status, WNOHANG) == pid_) {
      pid_ = -1;
      whyNot_ = "cupsd ended at start: " + Contents(folder_ / "log" / "cupsd-output") +
                Contents(folder_ / "log" / "error_log");
      return false;
    }
    if (Answers(port_))
      return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  Stop();
  whyNot_ = "cupsd did not listen within 20 s";
  return false;
}

void PrivateCupsd::Stop() {
  if (pid_ <= 0)
    return;
  ::kill(pid_, SIGTERM);
  int status = 0;
  ::waitpid(pid_, &status, 0);
  pid_ = -1;
}

std::vector<std::string> PrivateCupsd::ClientEnvironment() const {
  return {"CUPS_SERVER=" + server(), "CUPS_SERVERROOT=" + (folder_ / "conf").string(),
          "HOME=" + (folder_ / "home").string()};
}

void PrivateCupsd::PointThisProcessHere() const {
  for (const std::string& entry : ClientEnvironment()) {
    const std::size_t equals = entry.find('=');
    ::setenv(entry.substr(0, equals).c_str(), entry.substr(equals + 1).c_str(), 1);
  }
  ::unsetenv("LPDEST");
  ::unsetenv("PRINTER");
}

bool PrivateCupsd::Run(const std::vector<std::string>& command,
                       const std::vector<std::string>& extraEnvironment) const {
  std::vector<std::string> full = command;
  const std::string program = FindProgram(command.front());
  if (program.empty())
    return false;
  full.front() = program;
  std::vector<std::string> environment = ClientEnvironment();
  environment.insert(environment.end(), extraEnvironment.begin(), extraEnvironment.end());
  const pid_t pid = Spawn(full, EnvironmentWith(environment), folder_ / "log" / "clients");
  int status = 0;
  return pid > 0 && ::waitpid(pid, &status, 0) == pid && WIFEXITED(status) &&
         WEXITSTATUS(status) == 0;
}

bool PrivateCupsd::AddQueue(const std::string& name) const {
  return Run({"lpadmin", "-p", name, "-E", "-v", "quorveltest:" + (folder_ / "out" / name).string(),
              "-m", "raw"});
}

std::string PrivateCupsd::Printed(const std::string& queue) const {
  return Contents(folder_ / "out" / queue);
}

std::vector<std::string> PrivateCupsd::JobTitles(const std::string& queue) const {
  std::vector<std::string> titles;
  std::stringstream jobs(Contents(folder_ / "out" / (queue + ".jobs")));
  for (std::string line; std::getline(jobs, line);)
    titles.push_back(line.substr(line.find(' ') + 1));
  return titles;
}

std::string PrivateCupsd::AccessLog() const {
  return Contents(folder_ / "log" / "access_log");
}

bool PrivateCupsd::WaitForJobs(const std::string& queue, std::size_t count,
                               std::chrono::milliseconds timeout) const {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  while (JobTitles(queue).size() < count) {
    if (std::chrono::steady_clock::now() >= deadline)
      return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return true;
}

}  // namespace quorvel
