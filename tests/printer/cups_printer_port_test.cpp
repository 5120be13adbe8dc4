#include "printer/cups_printer_port.h"

#include <arpa/inet.h>
#include <cups/cups.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "app/program.h"
#include "model/fault.h"
#include "printer/last_fault_port.h"
#include "printer/private_cupsd.h"
#include "printer/solved_report.h"
#include "screens/printer_channel.h"
#include "support/fixed_clock.h"
#include "support/keys.h"
#include "support/recording_display.h"
#include "support/screen_picture.h"
#include "support/scripted_keyboard.h"

namespace quorvel {
namespace {

using Kind = PrinterChoice::Kind;
using std::chrono::milliseconds;

const std::vector<std::string> kOneJob = {"Quorvel Results"};
const std::vector<std::string> kTwoJobs = {"Quorvel Results", "Quorvel Results"};

// A socket on 127.0.0.1 that the system accepts connections on and that never answers: nobody
// ever reads what is sent to it.
class SilentSocket {
 public:
  SilentSocket() {
    fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    if (fd_ >= 0 && ::bind(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
        ::listen(fd_, 16) == 0 &&
        ::getsockname(fd_, reinterpret_cast<sockaddr*>(&address), &length) == 0)
      port_ = ntohs(address.sin_port);
  }
  ~SilentSocket() {
    if (fd_ >= 0)
      ::close(fd_);
  }
  int port() const { return port_; }

 private:
  int fd_ = -1;
  int port_ = 0;
};

// A socket on 127.0.0.1 that takes every connection, reads what comes and hangs up.
class HangingUpSocket {
 public:
  HangingUpSocket() {
    fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    if (fd_ < 0 || ::bind(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        ::listen(fd_, 16) != 0 ||
        ::getsockname(fd_, reinterpret_cast<sockaddr*>(&address), &length) != 0)
      return;
    port_ = ntohs(address.sin_port);
    hangingUp_ = std::thread([this] {
      for (int connection; (connection = ::accept(fd_, nullptr, nullptr)) >= 0;) {
        char request[512];
        [[maybe_unused]] const ssize_t got = ::read(connection, request, sizeof request);
        ::close(connection);
      }
    });
  }
  ~HangingUpSocket() {
    ::shutdown(fd_, SHUT_RDWR);  // ends the accept
    if (hangingUp_.joinable())
      hangingUp_.join();
    ::close(fd_);
  }
  int port() const { return port_; }

 private:
  int fd_ = -1;
  int port_ = 0;
  std::thread hangingUp_;
};

// A port on 127.0.0.1 where nothing listens.
int UnusedPort() {
  SilentSocket taken;
  return taken.port();  // closed again when this returns
}

class CupsPrinterPortTest : public ::testing::Test {
 protected:
  // One scheduler for the suite; libcups in this process reads where it is from the start.
  static void SetUpTestSuite() {
    cupsd_ = new PrivateCupsd;
    if (cupsd_->running())
      cupsd_->PointThisProcessHere();
  }
  static void TearDownTestSuite() {
    delete cupsd_;
    cupsd_ = nullptr;
  }

  void SetUp() override {
    QUORVEL_REQUIRE_SCHEDULER(*cupsd_);
    UseServer(cupsd_->server());
  }
  void TearDown() override { ::unsetenv("LPDEST"); }

  // Points libcups at another server address.
  static void UseServer(const std::string& server) {
    ::setenv("CUPS_SERVER", server.c_str(), 1);
    cupsSetServer(nullptr);  // read the setting again
  }

  // Prints one report to the choice; the fault's message, or empty when it printed.
  std::string PrintTo(const PrinterChoice& choice, milliseconds timeout = std::chrono::seconds(10),
                      std::function<void()> whileWaiting = {}) {
    CupsPrinterPort port(choice, timeout, std::move(whileWaiting));
    PrinterChannel channel(port);
    try {
      report_.PrintOn(channel);
    } catch (const Fault& fault) {
      return fault.what();
    }
    return {};
  }

  // Adds a queue, failing the test when the scheduler refuses.
  static void AddQueue(const std::string& name) { ASSERT_TRUE(cupsd_->AddQueue(name)) << name; }

  static PrivateCupsd* cupsd_;
  SolvedReport report_;
};

PrivateCupsd* CupsPrinterPortTest::cupsd_ = nullptr;

TEST_F(CupsPrinterPortTest, AQueueReceivesEachReportAsOneJobByteForByte) {
  AddQueue("office");
  const std::string report = report_.Bytes();
  CupsPrinterPort port({Kind::kDestination, "office"}, std::chrono::seconds(10));
  PrinterChannel channel(port);
  report_.PrintOn(channel);
  report_.PrintOn(channel);
  ASSERT_TRUE(cupsd_->WaitForJobs("office", 2));
  EXPECT_EQ(cupsd_->JobTitles("office"), kTwoJobs);
  EXPECT_EQ(cupsd_->Printed("office"), report + report);
}

TEST_F(CupsPrinterPortTest, AnInstanceAndAnIppAddressReachTheirQueue) {
  AddQueue("desk");
  ASSERT_TRUE(cupsd_->Run({"lpoptions", "-p", "desk/urgent", "-o", "job-priority=90"}));
  const std::string report = report_.Bytes();
  const PrinterChoice choices[] = {
      {Kind::kDestination, "desk/urgent"},
      {Kind::kAddress, "ipp://127.0.0.1:" + std::to_string(cupsd_->port()) + "/printers/desk"},
  };
  std::size_t jobs = 0;
  for (const PrinterChoice& choice : choices) {
    SCOPED_TRACE(choice.value);
    EXPECT_EQ(PrintTo(choice), "");
    ASSERT_TRUE(cupsd_->WaitForJobs("desk", ++jobs));
  }
  EXPECT_EQ(cupsd_->Printed("desk"), report + report);
}

TEST_F(CupsPrinterPortTest, TheDefaultDestinationIsTheOneLpWouldChoose) {
  AddQueue("first");
  AddQueue("second");
  const std::string report = report_.Bytes();
  EXPECT_EQ(PrintTo({}), "printer (default): no default destination");

  ASSERT_TRUE(cupsd_->Run({"lpoptions", "-d", "first"}));
  EXPECT_EQ(PrintTo({}), "");
  ASSERT_TRUE(cupsd_->WaitForJobs("first", 1));

  // LPDEST comes before the lpoptions default, as for lp.
  ::setenv("LPDEST", "second", 1);
  EXPECT_EQ(PrintTo({}), "");
  ASSERT_TRUE(cupsd_->WaitForJobs("second", 1));
  EXPECT_EQ(cupsd_->Printed("first"), report);
  EXPECT_EQ(cupsd_->Printed("second"), report);
}

TEST_F(CupsPrinterPortTest, EveryRefusalIsAFaultWithAShortReasonAndPrintsNothing) {
  for (const char* name : {"rejecting", "paused", "locked"})
    AddQueue(name);
  ASSERT_TRUE(cupsd_->Run({"cupsreject", "rejecting"}));
  ASSERT_TRUE(cupsd_->Run({"cupsdisable", "paused"}));
  ASSERT_TRUE(cupsd_->Run({"lpadmin", "-p", "locked", "-o", "printer-op-policy=authenticated"}));
  const std::string address = "ipp://127.0.0.1:" + std::to_string(cupsd_->port()) + "/printers/";
  struct Case {
    PrinterChoice choice;
    std::string fault;
  };
  const Case cases[] = {
      {{Kind::kDestination, "nosuch"}, "printer nosuch: no such destination"},
      {{Kind::kDestination, "rejecting/nosuch"}, "printer rejecting/nosuch: no such destination"},
      {{Kind::kDestination, "rejecting"}, "printer rejecting: not accepting jobs"},
      {{Kind::kDestination, "paused"}, "printer paused: stopped"},
      {{Kind::kDestination, "locked"}, "printer locked: authentication required"},
      {{Kind::kAddress, address + "nosuch"},
       "printer " + address + "nosuch: no such printer at the address"},
      {{Kind::kAddress, address + "rejecting"},
       "printer " + address + "rejecting: not accepting jobs"},
      {{Kind::kAddress, address + "paused"}, "printer " + address + "paused: stopped"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.choice.value);
    EXPECT_EQ(PrintTo(c.choice), c.fault);
  }
  for (const char* name : {"rejecting", "paused", "locked"})
    EXPECT_EQ(cupsd_->Printed(name), "") << name;
}

TEST_F(CupsPrinterPortTest, NobodyAtTheAddressIsAFaultAtOnce) {
  const int port = UnusedPort();
  const std::string at = "127.0.0.1:" + std::to_string(port);
  UseServer(at);
  EXPECT_EQ(PrintTo({Kind::kDestination, "office"}),
            "printer office: no scheduler answering at " + at);
  EXPECT_EQ(PrintTo({}), "printer (default): no scheduler answering at " + at);
  const std::string address = "ipp://" + at + "/printers/office";
  EXPECT_EQ(PrintTo({Kind::kAddress, address}),
            "printer " + address + ": no printer answering at " + at);
}

TEST_F(CupsPrinterPortTest, AConnectionThatBreaksIsAFault) {
  const HangingUpSocket hangingUp;
  ASSERT_NE(hangingUp.port(), 0);
  const std::string at = "127.0.0.1:" + std::to_string(hangingUp.port());
  UseServer(at);
  EXPECT_EQ(PrintTo({Kind::kDestination, "office"}), "printer office: connection broken");
  const std::string address = "ipp://" + at + "/printers/office";
  EXPECT_EQ(PrintTo({Kind::kAddress, address}), "printer " + address + ": connection broken");
}

TEST_F(CupsPrinterPortTest, AJobWhoseReportIsRefusedIsCancelled) {
  // A scheduler that takes requests up to a size between a job's creation and the report.
  const PrivateCupsd strict("LimitRequestBody 400");
  QUORVEL_REQUIRE_SCHEDULER(strict);
  ASSERT_TRUE(strict.AddQueue("strict"));
  ASSERT_GT(report_.Bytes().size(), 400u);
  const std::string address =
      "ipp://127.0.0.1:" + std::to_string(strict.port()) + "/printers/strict";
  const std::string fault = PrintTo({Kind::kAddress, address});
  EXPECT_TRUE(fault.starts_with("printer " + address + ": ")) << fault;
  EXPECT_NE(strict.AccessLog().find("Create-Job successful-ok"), std::string::npos);
  EXPECT_NE(strict.AccessLog().find("Cancel-Job successful-ok"), std::string::npos)
      << strict.AccessLog();
  EXPECT_EQ(strict.Printed("strict"), "");
}

TEST_F(CupsPrinterPortTest, ASilentSocketFaultsAtTheTimeoutAndAStopRequestEndsTheWaitSooner) {
  const SilentSocket silent;
  ASSERT_NE(silent.port(), 0);
  const std::string at = "127.0.0.1:" + std::to_string(silent.port());
  UseServer(at);
  const PrinterChoice choices[] = {
      {Kind::kDestination, "office"},
      {Kind::kAddress, "ipp://" + at + "/printers/office"},
  };
  for (const PrinterChoice& choice : choices) {
    SCOPED_TRACE(choice.value);
    // The waits are looked at in slices, and the whole report has one deadline.
    std::vector<std::chrono::steady_clock::time_point> checks;
    const auto started = std::chrono::steady_clock::now();
    EXPECT_EQ(PrintTo(choice, milliseconds(600),
                      [&checks] { checks.push_back(std::chrono::steady_clock::now()); }),
              "printer " + choice.value + ": no answer in 600 ms");
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(3));
    ASSERT_GE(checks.size(), 3u);
    for (std::size_t i = 1; i < checks.size(); ++i)
      EXPECT_LT(checks[i] - checks[i - 1], milliseconds(500)) << "check " << i;

    // Stands for the user's Ctrl+C reaching the program while it waits on the printer.
    struct StopRequested {};
    int calls = 0;
    EXPECT_THROW(PrintTo(choice, std::chrono::seconds(10),
                         [&calls] {
                           if (++calls == 3)
                             throw StopRequested{};
                         }),
                 StopRequested)
        << "the wait ended by the timeout, not by the stop request";
    EXPECT_EQ(calls, 3);
  }
}

TEST_F(CupsPrinterPortTest, ASchedulerThatComesBackIsFoundAgainAndTheNextReportPrintsWhole) {
  AddQueue("returning");
  const std::string report = report_.Bytes();
  CupsPrinterPort port({Kind::kDestination, "returning"}, std::chrono::seconds(10));
  PrinterChannel channel(port);
  report_.PrintOn(channel);
  ASSERT_TRUE(cupsd_->WaitForJobs("returning", 1));

  cupsd_->Stop();
  try {
    report_.PrintOn(channel);
    ADD_FAILURE() << "printed with the scheduler stopped";
  } catch (const Fault& fault) {
    EXPECT_EQ(std::string(fault.what()),
              "printer returning: no scheduler answering at " + cupsd_->server());
  }
  ASSERT_TRUE(cupsd_->Start()) << cupsd_->whyNot();
  report_.PrintOn(channel);
  ASSERT_TRUE(cupsd_->WaitForJobs("returning", 2));
  EXPECT_EQ(cupsd_->JobTitles("returning"), kTwoJobs);
  EXPECT_EQ(cupsd_->Printed("returning"), report + report);
}

TEST_F(CupsPrinterPortTest, AFaultInARunShowsTheMessageKeepsTheEntriesAndKeepsItsReason) {
  CupsPrinterPort cups({Kind::kDestination, "nosuch"}, std::chrono::seconds(10));
  LastFaultPort port(cups);
  RecordingDisplay display;
  ScriptedKeyboard keyboard;
  FixedClock clock;
  Devices devices{display, keyboard, port, clock};
  PrintTheSolvedPointsAndFail(keyboard, display)
      .Press({Key::Space()})
      .Check([&] {
        EXPECT_NE(RowPicture(display.last(), 8).find("N2: 10"), std::string::npos)
            << RowPicture(display.last(), 8);
        EXPECT_NE(RowPicture(display.last(), 10).find("E3: 10"), std::string::npos)
            << RowPicture(display.last(), 10);
      })
      .Press({Key::Esc()});
  EXPECT_EQ(RunProgram(devices), 0);
  EXPECT_TRUE(keyboard.finished());
  EXPECT_EQ(port.lastFault(), "printer nosuch: no such destination");
}

}  // namespace
}  // namespace quorvel
