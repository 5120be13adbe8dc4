#include "printer/cups_printer_port.h"

#include <cups/cups.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <iterator>
#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "base/fault.h"
#include "printer/ipp_peer.h"
#include "printer/loopback_listener.h"
#include "printer/outside_stop.h"
#include "printer/printed_report.h"
#include "printer/private_cupsd.h"

namespace quorvel {
namespace {

using Kind = PrinterChoice::Kind;
using std::chrono::milliseconds;

const std::vector<std::string> kOneJob = {"Quorvel Results"};
// How many bytes of a trickle go before the user's signal: enough that libcups is reading the
// trickled line by itself, deep in its own loop.
constexpr std::uint64_t kTrickledBeforeTheSignal = 200;
const std::vector<std::string> kTwoJobs = {"Quorvel Results", "Quorvel Results"};

// A socket on 127.0.0.1 that takes every connection, reads what comes and hangs up.
class HangingUpSocket {
 public:
  HangingUpSocket() {
    if (listener_.port() == 0)
      return;
    hangingUp_ = std::thread([this] {
      for (int connection; (connection = ::accept(listener_.fd(), nullptr, nullptr)) >= 0;) {
        char request[512];
        [[maybe_unused]] const ssize_t got = ::read(connection, request, sizeof request);
        ::close(connection);
      }
    });
  }
  ~HangingUpSocket() {
    listener_.StopAccepting();
    if (hangingUp_.joinable())
      hangingUp_.join();
  }
  int port() const { return listener_.port(); }

 private:
  LoopbackListener listener_;
  std::thread hangingUp_;
};

// The state of every job the scheduler at the port keeps for the queue, finished ones included,
// as it answers Get-Jobs; nothing when it does not answer.
std::vector<ipp_jstate_t> JobStates(int port, const std::string& queue) {
  std::vector<ipp_jstate_t> states;
  http_t* http = httpConnect2("127.0.0.1", port, nullptr, AF_INET, HTTP_ENCRYPTION_IF_REQUESTED, 1,
                              10'000, nullptr);
  if (http == nullptr)
    return states;
  ipp_t* request = ippNewRequest(IPP_OP_GET_JOBS);
  const std::string uri = "ipp://127.0.0.1:" + std::to_string(port) + "/printers/" + queue;
  ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, uri.c_str());
  // Without this attribute Get-Jobs answers with unfinished jobs only, and a cancelled job counts
  // as finished, so the job the caller looks for would be left out.
  ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "which-jobs", nullptr, "all");
  ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", nullptr,
               "job-state");
  // cupsDoRequest frees the request whether or not it succeeds, so only the answer is deleted
  // here. The answer holds a job-state for each job, and the loop gathers them in the order they
  // come.
  if (ipp_t* answer = cupsDoRequest(http, request, "/")) {
    for (ipp_attribute_t* a = ippFindAttribute(answer, "job-state", IPP_TAG_ENUM); a != nullptr;
         a = ippFindNextAttribute(answer, "job-state", IPP_TAG_ENUM))
      states.push_back(static_cast<ipp_jstate_t>(ippGetInteger(a, 0)));
    ippDelete(answer);
  }
  httpClose(http);
  return states;
}

// Waits until the scheduler at the port answers with these job states for the queue; the states
// it answered last.
std::vector<ipp_jstate_t> WaitForJobStates(int port, const std::string& queue,
                                           const std::vector<ipp_jstate_t>& wanted) {
  std::vector<ipp_jstate_t> states;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while ((states = JobStates(port, queue)) != wanted && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(milliseconds(10));
  return states;
}

class CupsPrinterPortTest : public ::testing::Test {
 protected:
  // One scheduler for the suite; libcups in this process reads where it is from the start.
  static void SetUpTestSuite() {
    // Held by a static pointer because it must outlive the fixture object, which is made anew for
    // each test. When the scheduler does not run, libcups is not pointed at it.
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
    // The test before may have pointed CUPS_SERVER at a socket or a peer that is gone by now.
    UseServer(cupsd_->server());
  }
  // Both variables choose the default destination, so one left set would change where a later test
  // with an empty choice prints.
  void TearDown() override {
    ::unsetenv("LPDEST");
    ::unsetenv("PRINTER");
  }

  // Points libcups at another server address.
  static void UseServer(const std::string& server) {
    ::setenv("CUPS_SERVER", server.c_str(), 1);
    cupsSetServer(nullptr);  // read the setting again
  }

  // Prints one report to the choice; the fault's message, or empty when it printed.
  std::string PrintTo(const PrinterChoice& choice, milliseconds timeout = std::chrono::seconds(10),
                      std::function<void()> whileWaiting = {}, int signalFd = -1) {
    CupsPrinterPort port(choice, timeout, std::move(whileWaiting), kCupsLibrary, signalFd);
    try {
      SendReport(port);
    } catch (const Fault& fault) {
      return fault.what();
    }
    return {};
  }

  // Adds a queue, failing the test when the scheduler refuses.
  static void AddQueue(const std::string& name) { ASSERT_TRUE(cupsd_->AddQueue(name)) << name; }

  static PrivateCupsd* cupsd_;
};

PrivateCupsd* CupsPrinterPortTest::cupsd_ = nullptr;

TEST_F(CupsPrinterPortTest, AQueueReceivesEachReportAsOneJobByteForByte) {
  AddQueue("office");
  const std::string& report = kPrintedReport;
  CupsPrinterPort port({Kind::kDestination, "office"}, std::chrono::seconds(10));
  SendReport(port);
  SendReport(port);
  ASSERT_TRUE(cupsd_->WaitForJobs("office", 2));
  EXPECT_EQ(cupsd_->JobTitles("office"), kTwoJobs);
  EXPECT_EQ(cupsd_->Printed("office"), report + report);
}

TEST_F(CupsPrinterPortTest, AnInstanceAndAnIppAddressReachTheirQueue) {
  AddQueue("desk");
  ASSERT_TRUE(cupsd_->Run({"lpoptions", "-p", "desk/urgent", "-o", "job-priority=90"}));
  const std::string& report = kPrintedReport;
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
  const std::string& report = kPrintedReport;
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

TEST_F(CupsPrinterPortTest, PrinterWithAnInstanceOnlyLpoptionsIsTheDefaultAsForLp) {
  AddQueue("q2");
  const std::filesystem::path lpoptions = cupsd_->folder() / "home" / ".cups" / "lpoptions";
  std::filesystem::create_directories(lpoptions.parent_path());
  const std::string before = [&] {
    std::ifstream in(lpoptions);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }();
  std::ofstream(lpoptions) << "Dest q2/fast job-priority=90\n";
  ::setenv("PRINTER", "q2", 1);
  EXPECT_EQ(PrintTo({}), "");
  EXPECT_TRUE(cupsd_->WaitForJobs("q2", 1));
  EXPECT_EQ(cupsd_->Printed("q2"), kPrintedReport);
  std::ofstream(lpoptions) << before;
}

TEST_F(CupsPrinterPortTest, EveryRefusalIsAFaultWithAShortReasonAndPrintsNothing) {
  for (const char* name : {"rejecting", "paused", "locked"})
    AddQueue(name);
  // The two queues fail in different ways: a rejecting one takes no new jobs, while a disabled one
  // could take a job and hold it unprinted. The port is expected to report both as faults.
  ASSERT_TRUE(cupsd_->Run({"cupsreject", "rejecting"}));
  ASSERT_TRUE(cupsd_->Run({"cupsdisable", "paused"}));
  ASSERT_TRUE(cupsd_->Run({"lpadmin", "-p", "locked", "-o", "printer-op-policy=authenticated"}));
  const std::string address = "ipp://127.0.0.1:" + std::to_string(cupsd_->port()) + "/printers/";
  struct Case {
    PrinterChoice choice;
    std::string fault;
  };
  // A missing queue is worded by the way it was asked for, "no such destination" by name and "no
  // such printer at the address" by address. The rejecting and the paused queue give the same
  // reason either way.
  const Case cases[] = {
      {{Kind::kDestination, "nosuch"}, "printer nosuch: no such destination"},
      // An instance no lpoptions file names is the queue itself, as for lp.
      {{Kind::kDestination, "rejecting/nosuch"}, "printer rejecting/nosuch: not accepting jobs"},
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

// The scheduler by its host's name: libcups' own questions, for a destination that is no queue,
// go to the address the program's connection reached, and the answers are the scheduler's.
TEST_F(CupsPrinterPortTest, ASchedulerByNameIsAskedAtTheAddressTheConnectionReached) {
  AddQueue("byname");
  UseServer("localhost:" + std::to_string(cupsd_->port()));
  EXPECT_EQ(PrintTo({Kind::kDestination, "nosuch"}), "printer nosuch: no such destination");
  EXPECT_EQ(PrintTo({Kind::kDestination, "byname/nosuch"}), "");
  ASSERT_TRUE(cupsd_->WaitForJobs("byname", 1));
  EXPECT_EQ(cupsd_->Printed("byname"), kPrintedReport);
}

TEST_F(CupsPrinterPortTest, NobodyAtTheAddressIsAFaultAtOnce) {
  const int port = FreeLoopbackPort();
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
  // Port 0 means that the socket could not be set up; without this check that would show up as a
  // puzzling difference in the fault's text.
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
  ASSERT_GT(kPrintedReport.size(), 400u);
  const std::string address =
      "ipp://127.0.0.1:" + std::to_string(strict.port()) + "/printers/strict";
  const std::string fault = PrintTo({Kind::kAddress, address});
  EXPECT_TRUE(fault.starts_with("printer " + address + ": ")) << fault;
  EXPECT_EQ(fault.find("may remain"), std::string::npos) << fault;
  // The one job created is cancelled, as the scheduler itself says; it may still be on its way
  // there when the fault comes.
  const std::vector<ipp_jstate_t> cancelled = {IPP_JSTATE_CANCELED};
  EXPECT_EQ(WaitForJobStates(strict.port(), "strict", cancelled), cancelled);
  EXPECT_EQ(strict.Printed("strict"), "");
}

TEST_F(CupsPrinterPortTest, ASilentSocketFaultsAtTheTimeoutAndAStopRequestEndsTheWaitSooner) {
  // Connections are taken into the backlog, and nobody ever reads what is sent on them.
  const LoopbackListener silent;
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

TEST_F(CupsPrinterPortTest, WithoutThePrintingSystemsLibraryEveryReportIsAFaultThatNamesIt) {
  AddQueue("unloaded");
  EXPECT_STREQ(kCupsLibrary, "libcups.so.2");
  // A soname the loader finds nowhere, as on a system without libcups2; a path is never loaded.
  for (const char* library : {"libcups-quorvel-absent.so.2", "./libcups.so.2"}) {
    SCOPED_TRACE(library);
    CupsPrinterPort port({Kind::kDestination, "unloaded"}, std::chrono::seconds(10), {}, library);
    for (int report = 0; report < 2; ++report) {
      try {
        SendReport(port);
        ADD_FAILURE() << "printed without the library";
      } catch (const Fault& fault) {
        EXPECT_EQ(std::string(fault.what()),
                  library[0] == '.'
                      ? "printer unloaded: the printing system's library is not named by its soname"
                      : "printer unloaded: the printing system's library " + std::string(library) +
                            " is not installed");
      }
    }
  }
  EXPECT_EQ(cupsd_->Printed("unloaded"), "");
}

// A printer or a print server that never stops sending, or sends too slowly to ever finish: each
// is a fault by the deadline at the latest, and the user's signals are looked at all the while.
TEST_F(CupsPrinterPortTest, APeerThatNeverStopsSendingIsAFaultByTheDeadline) {
  using Behaviour = IppPeer::Behaviour;
  struct Case {
    const char* what;
    Behaviour behaviour;
    std::string reason;
  };
  // The reason tells which bound was met first, size or time. At 100 bytes a millisecond about
  // 100,000 bytes can come in the second allowed, and that case is expected to end by time, so the
  // size bound has to lie above that amount.
  const Case cases[] = {
      {"endless chunked body", Behaviour::kEndlessChunks, "answer too large"},
      {"endless attributes", Behaviour::kEndlessAttributes, "answer too large"},
      {"endless 100 Continue", Behaviour::kEndlessContinue, "answer too large"},
      {"error page without end", Behaviour::kEndlessErrorPage, "Internal Server Error"},
      {"one byte every 50 ms", Behaviour::kDrip, "no answer in 1 s"},
      {"100 bytes every millisecond", Behaviour::kStream, "no answer in 1 s"},
      {"report answered by drips", Behaviour::kDripAtDocument, "no answer in 1 s"},
  };
  const milliseconds timeout(1000);
  for (const Case& c : cases) {
    const IppPeer peer(c.behaviour);
    ASSERT_NE(peer.port(), 0);
    // The printer by its address, and the peer as the scheduler CUPS_SERVER names.
    const PrinterChoice choices[] = {{Kind::kAddress, peer.Address()},
                                     {Kind::kDestination, "office"}};
    for (const PrinterChoice& choice : choices) {
      if (c.behaviour == Behaviour::kDripAtDocument && choice.kind != Kind::kAddress)
        continue;
      SCOPED_TRACE(std::string(c.what) + " from " + choice.value);
      UseServer(peer.server());
      std::vector<std::chrono::steady_clock::time_point> looks;
      const auto started = std::chrono::steady_clock::now();
      const std::string fault =
          PrintTo(choice, timeout, [&looks] { looks.push_back(std::chrono::steady_clock::now()); });
      const auto ended = std::chrono::steady_clock::now();
      EXPECT_EQ(fault, "printer " + choice.value + ": " + c.reason);
      // The program looks every 20 ms at most; the margins are for a loaded machine.
      EXPECT_LE(ended - started, timeout + milliseconds(500));
      // The end of the print is added as a last look, so that the stretch between the last real
      // look and the fault is held to the 250 ms as well.
      looks.push_back(ended);
      for (std::size_t i = 1; i < looks.size(); ++i)
        ASSERT_LT(looks[i] - looks[i - 1], milliseconds(250)) << "look " << i;
      std::cout << c.what << " from " << choice.value << ": fault after "
                << std::chrono::duration_cast<milliseconds>(ended - started).count() << " ms\n";
    }
  }
}

// A header line libcups reads itself, trickled a byte a millisecond, never gives it a silence to
// call back in; nor does a scheduler that floods or trickles the lookup of the default
// destination, which libcups makes on its own. The deadline ends each all the same, and so does a
// signal. (libcups reads a chunk-size line into 32 bytes: its trickle ends by itself.)
TEST_F(CupsPrinterPortTest, WhatLibcupsReadsByItselfEndsByTheDeadlineOrAtASignal) {
  using Behaviour = IppPeer::Behaviour;
  struct Case {
    const char* what;
    Behaviour behaviour;
    PrinterChoice choice;  // by the peer's address when the address is empty
    std::string reason;
    std::size_t answeredFirst;  // requests answered before the trickle or flood starts
    milliseconds timeout{1000};
  };
  const std::string late = "no answer in 1 s";
  const Case cases[] = {
      {"trickled header", Behaviour::kTrickledHeader, {Kind::kAddress, ""}, late, 0},
      {"trickled header", Behaviour::kTrickledHeader, {Kind::kDestination, "office"}, late, 0},
      {"trickled chunk size",
       Behaviour::kTrickledChunkSize,
       {Kind::kAddress, ""},
       "answer not understood",
       0},
      {"trickled chunk size",
       Behaviour::kTrickledChunkSize,
       {Kind::kDestination, "office"},
       "answer not understood",
       0},
      // Long enough for the flood to pass the bound.
      {"flooded lookup", Behaviour::kLookupFlood, {}, "answer too large", 1, milliseconds(10'000)},
      {"trickled lookup", Behaviour::kLookupTrickle, {}, late, 1},
  };
  for (const Case& c : cases) {
    const IppPeer peer(c.behaviour);
    ASSERT_NE(peer.port(), 0);
    UseServer(peer.server());
    PrinterChoice choice = c.choice;
    if (choice.kind == Kind::kAddress)
      choice.value = peer.Address();
    const std::string label = choice.kind == Kind::kDefault ? "(default)" : choice.value;
    SCOPED_TRACE(std::string(c.what) + " from " + label);

    auto started = std::chrono::steady_clock::now();
    const std::string fault = PrintTo(choice, c.timeout);
    const std::string expected = "printer " + label + ": " + c.reason;
    if (c.behaviour == Behaviour::kLookupFlood && std::getenv("QUORVEL_EMULATED") != nullptr) {
      // qemu-user counts no bytes of a socket (TCP_INFO), so there the flood ends at the deadline.
      EXPECT_TRUE(fault == expected || fault == "printer " + label + ": no answer in 10 s")
          << fault;
    } else {
      EXPECT_EQ(fault, expected);
    }
    const auto took = std::chrono::steady_clock::now() - started;
    EXPECT_LT(took, c.timeout + std::chrono::seconds(2));
    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    std::cout << c.what << " from " << label << ": fault after "
              << std::chrono::duration_cast<milliseconds>(took).count() << " ms, peak RSS "
              << usage.ru_maxrss / 1024 << " MiB\n";
    if (c.reason != late)
      continue;

    // Stands for the user's Ctrl+C: a byte on the signal pipe, which the look takes.
    int signals[2];
    ASSERT_EQ(::pipe(signals), 0);
    struct StopRequested {};
    const auto look = [&signals] {
      pollfd waiting{signals[0], POLLIN, 0};
      if (::poll(&waiting, 1, 0) > 0)
        throw StopRequested{};
    };
    const std::size_t trickledRequest = peer.Requests().size() + c.answeredFirst + 1;
    std::chrono::steady_clock::time_point signalled{};
    std::thread user([&] {
      // Well into the trickle: its request has come, and a good stretch of it has been sent.
      EXPECT_TRUE(peer.WaitForRequests(trickledRequest, std::chrono::seconds(5)));
      EXPECT_TRUE(peer.WaitForTrickled(peer.Trickled() + kTrickledBeforeTheSignal,
                                       std::chrono::seconds(5)));
      signalled = std::chrono::steady_clock::now();
      EXPECT_EQ(::write(signals[1], "x", 1), 1);
    });
    started = std::chrono::steady_clock::now();
    try {
      const std::string fault = PrintTo(choice, std::chrono::seconds(10), look, signals[0]);
      ADD_FAILURE() << "not stopped: " << fault;
    } catch (const StopRequested&) {
    }
    const auto ended = std::chrono::steady_clock::now();
    user.join();
    EXPECT_LT(ended - started, std::chrono::seconds(5)) << "ended by the deadline, not the signal";
    std::cout << c.what << " from " << label << ": stopped "
              << std::chrono::duration_cast<milliseconds>(ended - signalled).count()
              << " ms after the signal\n";
    ::close(signals[0]);
    ::close(signals[1]);
  }
}

// The time the user keeps the program suspended is not the printer's: a report resumed after
// longer than its deadline still prints.
TEST_F(CupsPrinterPortTest, TheTimeAReportIsSuspendedIsLeftOutOfItsDeadline) {
  const IppPeer peer(IppPeer::Behaviour::kPrinter);
  ASSERT_NE(peer.port(), 0);
  bool suspended = false;
  const auto suspend = [&suspended] {
    // exchange returns the old value, so only the first look sleeps. The 1500 ms are longer than
    // the whole deadline of 1000 ms: if the pause counted, the print would end in a fault and not
    // in the empty text expected below.
    if (!std::exchange(suspended, true))
      std::this_thread::sleep_for(milliseconds(1500));  // as the user's Ctrl+Z and fg would
  };
  EXPECT_EQ(PrintTo({Kind::kAddress, peer.Address()}, milliseconds(1000), suspend), "");
  EXPECT_TRUE(suspended);
  // Exactly three, so nothing was sent a second time after the pause.
  ASSERT_EQ(peer.Requests().size(), 3u);  // the printer's state, the job, the report
}

// Nor is the time it stands stopped from outside (kill -STOP, then -CONT) while the printer takes
// its time over the report: the printer answers a while after the program goes on, past the
// deadline the stop would have brought, and the answer is taken.
TEST_F(CupsPrinterPortTest, TheTimeAReportIsStoppedFromOutsideIsLeftOutOfItsDeadline) {
  // Forked before the printer's threads start: qemu-user forks no process that has others.
  OutsideStop stop(milliseconds(1500));
  ASSERT_TRUE(stop.ready());
  IppPeer peer(IppPeer::Behaviour::kHeldAtDocument);
  ASSERT_NE(peer.port(), 0);
  int looksAfter = 0;
  const auto look = [&] {
    if (!stop.started() && peer.Requests().size() == 3)
      stop.Start();  // lands while the port waits for the answer to the report
    else if (stop.Over() && ++looksAfter == 3)
      peer.ReleaseAnswer();
  };
  EXPECT_EQ(PrintTo({Kind::kAddress, peer.Address()}, milliseconds(1000), look), "");
  EXPECT_GE(looksAfter, 3);
  ASSERT_EQ(peer.Requests().size(), 3u);  // the printer's state, the job, the report; no cancel
}

TEST_F(CupsPrinterPortTest, APrintersOwnWordsAreShownAsTextAndCut) {
  struct Case {
    std::string message;
    std::string shown;
  };
  // Control characters come out as \x and two hex digits, so CR LF becomes \x0D\x0A: the message
  // stays on one line and cannot drive the terminal. The 32768 letters are cut to 199 and an
  // ellipsis, 200 characters in all.
  const Case cases[] = {
      {"\x1b]0;owned\x07\x1b[2J\r\nquorvel: printer office: done",
       "\\x1B]0;owned\\x07\\x1B[2J\\x0D\\x0Aquorvel: printer office: done"},
      {std::string(32768, 'A'), std::string(199, 'A') + "\u2026"},
  };
  for (const Case& c : cases) {
    const IppPeer peer(IppPeer::Behaviour::kRefusal, c.message);
    ASSERT_NE(peer.port(), 0);
    EXPECT_EQ(PrintTo({Kind::kAddress, peer.Address()}),
              "printer " + peer.Address() + ": " + c.shown);
  }
}

TEST_F(CupsPrinterPortTest, AnAddresssPasswordIsGivenOnlyWhenThePrinterAsksAndNeverShown) {
  const IppPeer peer(IppPeer::Behaviour::kPrinter, "", "alice", "s3cret");
  ASSERT_NE(peer.port(), 0);
  EXPECT_EQ(PrintTo({Kind::kAddress, peer.Address("alice:s3cret@")}), "");
  const std::vector<IppPeer::Request> requests = peer.Requests();
  // A print without a password takes three requests, as the test above counts; here at least one
  // more is needed, since the first goes out without the password and has to be repeated with it.
  ASSERT_GE(requests.size(), 4u);
  EXPECT_EQ(requests.front().head.find("Authorization"), std::string::npos)
      << "told before it was asked";
  EXPECT_NE(requests.back().head.find("Authorization: Basic YWxpY2U6czNjcmV0"), std::string::npos);
  // 0x0006 is IPP's Send-Document, which carries the report, so the print went on to its last step
  // with the password.
  EXPECT_EQ(requests.back().operation, 0x0006);
  for (const IppPeer::Request& request : requests) {
    EXPECT_EQ(request.body.find("s3cret"), std::string::npos) << "the password in the request";
    EXPECT_NE(request.body.find(peer.Address()), std::string::npos) << "printer-uri";
  }
  EXPECT_NE(requests.back().body.find("alice"), std::string::npos) << "requesting-user-name";

  // A wrong password, and none: the printer refuses, and the password is not shown.
  const std::string shown = "ipp://alice:***@" + peer.server() + "/ipp/print";
  EXPECT_EQ(PrintTo({Kind::kAddress, peer.Address("alice:wrong@")}),
            "printer " + shown + ": authentication required");
  EXPECT_EQ(PrintTo({Kind::kAddress, peer.Address()}),
            "printer " + peer.Address() + ": authentication required");
  // The prints before this one in the same process had a password, so this also shows that none is
  // carried over to an address without one.
  EXPECT_EQ(peer.Requests().back().head.find("Authorization"), std::string::npos);
}

TEST_F(CupsPrinterPortTest, AJobWhoseReportFailsIsCancelledOnANewConnectionOrSaidToRemain) {
  {
    const IppPeer peer(IppPeer::Behaviour::kBreakAtDocument);
    ASSERT_NE(peer.port(), 0);
    EXPECT_EQ(PrintTo({Kind::kAddress, peer.Address()}),
              "printer " + peer.Address() + ": connection broken");
    const std::vector<IppPeer::Request> requests = peer.Requests();
    ASSERT_FALSE(requests.empty());
    EXPECT_EQ(requests.back().operation, 0x0008);  // Cancel-Job
    EXPECT_NE(requests.back().body.find(std::string("job-id\0\4\0\0\0\x0c", 11)),
              std::string::npos);
    // A higher connection number than that of the request before shows that the cancel did not go
    // over the connection the peer had broken.
    EXPECT_GT(requests.back().connection, requests[requests.size() - 2].connection);
  }
  // Here the cancel cannot be delivered either, so the fault has to name the job that may be left
  // behind.
  const IppPeer gone(IppPeer::Behaviour::kGoneAtDocument);
  ASSERT_NE(gone.port(), 0);
  EXPECT_EQ(PrintTo({Kind::kAddress, gone.Address()}),
            "printer " + gone.Address() + ": connection broken; job 12 may remain in the queue");
}

// The program looks the printer's name up itself, and libcups connects to what it found: the
// name is still the one the printer is told it goes by.
TEST_F(CupsPrinterPortTest, AnAddressByNameReachesThePrinterThatNameIsFoundAt) {
  const IppPeer peer(IppPeer::Behaviour::kPrinter);
  ASSERT_NE(peer.port(), 0);
  const std::string byName = "localhost:" + std::to_string(peer.port());
  EXPECT_EQ(PrintTo({Kind::kAddress, "ipp://" + byName + "/ipp/print"}), "");
  const std::vector<IppPeer::Request> requests = peer.Requests();
  ASSERT_EQ(requests.size(), 3u);
  for (const IppPeer::Request& request : requests)
    EXPECT_NE(request.head.find("\r\nHost: " + byName + "\r\n"), std::string::npos) << request.head;
}

TEST_F(CupsPrinterPortTest, AnAddressLongerThanThePrintingSystemTakesIsAFaultNeverCut) {
  const IppPeer peer(IppPeer::Behaviour::kPrinter);
  ASSERT_NE(peer.port(), 0);
  const std::string address = peer.Address() + "/" + std::string(20000, 'a');
  // The cut to 199 characters and an ellipsis is for display only. The address itself is refused
  // whole, since a shortened one could name another printer, and the empty request list below
  // shows that nothing was sent.
  EXPECT_EQ(PrintTo({Kind::kAddress, address}),
            "printer " + address.substr(0, 199) + "\u2026: address too long");
  EXPECT_TRUE(peer.Requests().empty());
}

TEST_F(CupsPrinterPortTest, ASchedulerThatComesBackIsFoundAgainAndTheNextReportPrintsWhole) {
  AddQueue("returning");
  const std::string& report = kPrintedReport;
  CupsPrinterPort port({Kind::kDestination, "returning"}, std::chrono::seconds(10));
  SendReport(port);
  ASSERT_TRUE(cupsd_->WaitForJobs("returning", 1));
  // Stopped while the job is printed but not yet recorded as done, the scheduler would print it
  // again when it comes back.
  const std::vector<ipp_jstate_t> completed = {IPP_JSTATE_COMPLETED};
  ASSERT_EQ(WaitForJobStates(cupsd_->port(), "returning", completed), completed);

  cupsd_->Stop();
  try {
    SendReport(port);
    ADD_FAILURE() << "printed with the scheduler stopped";
  } catch (const Fault& fault) {
    EXPECT_EQ(std::string(fault.what()),
              "printer returning: no scheduler answering at " + cupsd_->server());
  }
  ASSERT_TRUE(cupsd_->Start()) << cupsd_->whyNot();
  SendReport(port);
  ASSERT_TRUE(cupsd_->WaitForJobs("returning", 2));
  EXPECT_EQ(cupsd_->JobTitles("returning"), kTwoJobs);
  EXPECT_EQ(cupsd_->Printed("returning"), report + report);
}

}  // namespace
}  // namespace quorvel
