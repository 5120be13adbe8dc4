#include <cups/cups.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <iostream>
#include <string>

#include "base/fault.h"
#include "printer/cups_printer_port.h"
#include "printer/dead_nameserver.h"
#include "printer/printed_report.h"

namespace quorvel {
namespace {

using Kind = PrinterChoice::Kind;
using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

// What a report in there came to: its fault, and when it ended.
struct Outcome {
  std::string fault;
  Clock::time_point ended;
};

// Prints one report to the choice in a child process in namespaces of its own with a dead
// nameserver, the child's environment with `environment` on top; how it ended. A stop request
// (the signal pipe `signals` readable at a look) ends it as "stopped". `meanwhile` runs here
// while the child prints (no thread is started before the fork: qemu-user's fork takes none).
Outcome PrintInside(const DeadNameserver& nameserver, const PrinterChoice& choice,
                    milliseconds timeout, const std::vector<std::string>& environment,
                    int signals = -1, const std::function<void()>& meanwhile = {}) {
  int result[2];
  if (::pipe(result) != 0)
    return {"no pipe", Clock::now()};
  const pid_t child = ::fork();
  if (child == 0) {
    ::close(result[0]);
    std::string fault;
    if (!nameserver.MakeHere()) {
      fault = "cannot make the namespaces";
    } else {
      for (const std::string& entry : environment) {
        const std::size_t equals = entry.find('=');
        ::setenv(entry.substr(0, equals).c_str(), entry.substr(equals + 1).c_str(), 1);
      }
      cupsSetServer(nullptr);  // read the setting again, whatever an earlier test left
      struct StopRequested {};
      const auto look = [signals] {
        pollfd waiting{signals, POLLIN, 0};
        if (signals >= 0 && ::poll(&waiting, 1, 0) > 0)
          throw StopRequested{};
      };
      CupsPrinterPort port(choice, timeout, look, kCupsLibrary, signals);
      try {
        SendReport(port);
      } catch (const Fault& failure) {
        fault = failure.what();
      } catch (const StopRequested&) {
        fault = "stopped";
      }
    }
    const auto ended = Clock::now().time_since_epoch().count();
    [[maybe_unused]] ssize_t n = ::write(result[1], &ended, sizeof ended);
    n = ::write(result[1], fault.data(), fault.size());
    ::_exit(0);
  }
  ::close(result[1]);
  if (meanwhile)
    meanwhile();
  Clock::rep ended = 0;
  std::string fault;
  if (::read(result[0], &ended, sizeof ended) == sizeof ended) {
    char piece[256];
    for (ssize_t n; (n = ::read(result[0], piece, sizeof piece)) > 0;)
      fault.append(piece, static_cast<std::size_t>(n));
  }
  ::close(result[0]);
  ::waitpid(child, nullptr, 0);
  return {fault, Clock::time_point(Clock::duration(ended))};
}

long long MsBetween(Clock::time_point from, Clock::time_point to) {
  return std::chrono::duration_cast<milliseconds>(to - from).count();
}

struct Case {
  const char* what;
  PrinterChoice choice;
  std::vector<std::string> environment;
  std::string fault;
};

std::vector<Case> Cases() {
  const std::string address = "ipp://printer.example.test:631/ipp/print";
  return {
      {"a printer's address",
       {Kind::kAddress, address},
       {},
       "printer " + address + ": host name not found within 1 s"},
      {"a queue on CUPS_SERVER",
       {Kind::kDestination, "office"},
       {"CUPS_SERVER=scheduler.example.test"},
       "printer office: scheduler's host name scheduler.example.test not found within 1 s"},
  };
}

// The name is looked up under the report's deadline, which the resolver would keep waiting
// half a minute past.
TEST(HostLookupTest, AHostNameThatNeverResolvesIsAFaultWithinTheDeadline) {
  DeadNameserver nameserver;
  QUORVEL_REQUIRE_DEAD_NAMESERVER(nameserver);
  for (const Case& c : Cases()) {
    SCOPED_TRACE(c.what);
    const auto started = Clock::now();
    const Outcome outcome = PrintInside(nameserver, c.choice, milliseconds(1000), c.environment);
    EXPECT_EQ(outcome.fault, c.fault);
    EXPECT_TRUE(nameserver.WaitForQuery(milliseconds(0))) << "the nameserver was never asked";
    const long long took = MsBetween(started, outcome.ended);
    std::cout << c.what << ": fault after " << took << " ms\n";
    EXPECT_GE(took, 1000);
    EXPECT_LT(took, 1500);
  }
}

// Stands for the user's Ctrl+C while the name is being looked up: a byte on the signal pipe.
TEST(HostLookupTest, ASignalDuringTheLookupIsActedOnAtOnce) {
  DeadNameserver nameserver;
  QUORVEL_REQUIRE_DEAD_NAMESERVER(nameserver);
  for (const Case& c : Cases()) {
    SCOPED_TRACE(c.what);
    int signals[2];
    ASSERT_EQ(::pipe(signals), 0);
    Clock::time_point signalled{};
    const Outcome outcome =
        PrintInside(nameserver, c.choice, milliseconds(10'000), c.environment, signals[0], [&] {
          EXPECT_TRUE(nameserver.WaitForQuery(milliseconds(5000)));
          signalled = Clock::now();
          EXPECT_EQ(::write(signals[1], "x", 1), 1);
        });
    EXPECT_EQ(outcome.fault, "stopped");
    const long long took = MsBetween(signalled, outcome.ended);
    std::cout << c.what << ": stopped " << took << " ms after the signal\n";
    EXPECT_LT(took, 200);
    ::close(signals[0]);
    ::close(signals[1]);
  }
}

}  // namespace
}  // namespace quorvel
