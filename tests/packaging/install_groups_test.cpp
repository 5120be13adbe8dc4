// Each make target installs only the packages of its own group of scripts/install-deps.sh, and
// the group that building and running the program needs brings no service onto the machine.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace quorvel {
namespace {

struct Ran {
  int status = -1;
  std::string output;  // standard output and standard error together
};

// Runs a shell command in the source tree, without the make of `make test` around it.
Ran Shell(const std::string& command) {
  const std::string line = "cd '" + std::string(QUORVEL_SOURCE_DIR) +
                           "' && env -u MAKEFLAGS -u MFLAGS -u MAKELEVEL " + command + " 2>&1";
  Ran ran;
  FILE* pipe = popen(line.c_str(), "r");
  if (pipe == nullptr)
    return ran;
  char buffer[4096];
  std::size_t n;
  while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0)
    ran.output.append(buffer, n);
  const int status = pclose(pipe);
  ran.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return ran;
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    if (!line.empty())
      lines.push_back(line);
  }
  return lines;
}

// The groups that `make -n TARGET` would ask the installer for.
std::set<std::string> GroupsAskedBy(const std::string& target) {
  const Ran ran = Shell("make -n " + target);
  EXPECT_EQ(ran.status, 0) << ran.output;
  std::set<std::string> groups;
  const std::regex call(R"(scripts/install-deps\.sh +(\S+))");
  for (std::sregex_iterator it(ran.output.begin(), ran.output.end(), call), end; it != end; ++it)
    groups.insert((*it)[1]);
  return groups;
}

std::vector<std::string> GroupPackages(const std::string& group) {
  const Ran ran = Shell("scripts/install-deps.sh --list " + group);
  EXPECT_EQ(ran.status, 0) << ran.output;
  return Lines(ran.output);
}

TEST(InstallGroupsTest, EachMakeTargetAsksOnlyForItsOwnGroup) {
  struct Case {
    const char* target;
    std::set<std::string> groups;
  };
  const Case cases[] = {
      {"run", {"build"}},
      {"program", {"build"}},
      {"install", {"build"}},
      {"all", {"test"}},
      {"build", {"test"}},
      {"test", {"test"}},
      {"bench", {"test"}},
      {"screenshot", {"test"}},
      {"deb", {"package"}},
      {"fuzz", {"fuzz"}},
      // The cross builds' packages are cross-test.sh's own.
      {"cross-test", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("make ") + c.target);
    EXPECT_EQ(GroupsAskedBy(c.target), c.groups);
  }
}

TEST(InstallGroupsTest, EachGroupBringsTheGroupsItStandsOnAndEveryPackageOnce) {
  const auto build = GroupPackages("build");
  const auto test = GroupPackages("test");
  ASSERT_FALSE(build.empty());
  for (const char* group : {"build", "test", "package", "fuzz"}) {
    SCOPED_TRACE(group);
    const auto packages = GroupPackages(group);
    const std::set<std::string> unique(packages.begin(), packages.end());
    EXPECT_EQ(unique.size(), packages.size()) << "a package is listed twice";
    const auto& below = std::string(group) == "build" ? build : test;
    for (const std::string& p : below)
      EXPECT_EQ(unique.count(p), 1u) << p;
  }
  // What make run installs: none of what only testing and packaging need.
  const auto package = GroupPackages("package");
  for (const char* testOnly : {"cups-daemon", "libgtest-dev", "libvterm-dev", "libbenchmark-dev",
                               "libgmp-dev", "libmpfr-dev", "lintian", "debhelper", "mawk"}) {
    SCOPED_TRACE(testOnly);
    EXPECT_EQ(std::count(build.begin(), build.end(), testOnly), 0);
    EXPECT_EQ(std::count(package.begin(), package.end(), testOnly), 1);
  }
}

// A package that, installed, brings a system service: a systemd unit or an init script.
bool StartsAService(const std::string& package) {
  const Ran ran = Shell("dpkg-query -L " + package);
  if (ran.status != 0)
    return false;
  const std::regex service(
      R"(^(/usr)?/lib/systemd/system/[^/]+\.(service|socket)$|^/etc/init\.d/.)");
  for (const std::string& file : Lines(ran.output)) {
    if (std::regex_search(file, service))
      return true;
  }
  return false;
}

TEST(InstallGroupsTest, TheBuildGroupStartsNoServiceAndTheTestGroupsSchedulerWouldBeSeen) {
  if (Shell("dpkg-query -W cups-daemon").status != 0)
    GTEST_SKIP() << "the test group is not installed here, so the packages cannot be looked into";
  // The printing tests' scheduler is a service: the check sees one where there is one.
  EXPECT_TRUE(StartsAService("cups-daemon"));
  for (const std::string& package : GroupPackages("build"))
    EXPECT_FALSE(StartsAService(package)) << package;
}

// Stand-ins for dpkg-query, apt-get and sudo on the PATH: dpkg-query says every package is
// missing (or installed), apt-get and sudo note that they were called.
class FakeApt {
 public:
  explicit FakeApt(bool installed) {
    dir_ =
        std::filesystem::temp_directory_path() / ("quorvel-fake-apt-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir_);
    Write("dpkg-query", installed ? "echo 'installed all'" : "exit 1");
    Write("apt-get", "echo \"apt-get $*\" >>'" + (dir_ / "calls").string() + "'");
    Write("sudo", "\"$@\"");
  }
  ~FakeApt() { std::filesystem::remove_all(dir_); }
  std::string Path() const { return "PATH='" + dir_.string() + "':\"$PATH\" "; }
  std::string Calls() const {
    std::ifstream in(dir_ / "calls");
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
  }

 private:
  void Write(const std::string& name, const std::string& body) {
    const auto path = dir_ / name;
    std::ofstream(path) << "#!/bin/sh\n" << body << "\n";
    std::filesystem::permissions(path, std::filesystem::perms::owner_all);
  }
  std::filesystem::path dir_;
};

TEST(InstallGroupsTest, ADryRunPrintsWhatIsMissingAndInstallsNothing) {
  const FakeApt apt(false);
  const Ran ran = Shell(apt.Path() + "scripts/install-deps.sh --dry-run test");
  EXPECT_EQ(ran.status, 0) << ran.output;
  EXPECT_EQ(Lines(ran.output), GroupPackages("test"));
  EXPECT_EQ(apt.Calls(), "");
}

TEST(InstallGroupsTest, InstallsOnlyWhatIsMissing) {
  {
    const FakeApt apt(true);
    const Ran ran = Shell(apt.Path() + "scripts/install-deps.sh build");
    EXPECT_EQ(ran.status, 0) << ran.output;
    EXPECT_EQ(apt.Calls(), "") << "everything is there: apt is not even updated";
  }
  const FakeApt apt(false);
  const Ran ran = Shell(apt.Path() + "scripts/install-deps.sh build");
  EXPECT_EQ(ran.status, 0) << ran.output;
  std::string packages;
  for (const std::string& p : GroupPackages("build"))
    packages += " " + p;
  EXPECT_NE(apt.Calls().find("install -y -q --no-install-recommends" + packages + "\n"),
            std::string::npos)
      << apt.Calls();
}

TEST(InstallGroupsTest, AnUnknownGroupIsAUsageError) {
  EXPECT_EQ(Shell("scripts/install-deps.sh --dry-run everything").status, 2);
  EXPECT_EQ(Shell("scripts/install-deps.sh").status, 2);
}

}  // namespace
}  // namespace quorvel
