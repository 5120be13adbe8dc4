#include <fcntl.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <memory>
#include <optional>
#include <regex>
#include <string>
#include <string_view>
#include <vector>

#include "printer/ipp_peer.h"
#include "printer/loopback_listener.h"
#include "printer/private_cupsd.h"
#include "printer_files.h"
#include "printing_steps.h"
#include "quorvel_run.h"

namespace quorvel::e2e {
namespace {

namespace fs = std::filesystem;

// A report line: the left text from print position 10 and the right one from position 40.
std::string ReportLine(const std::string& left, const std::string& right = "") {
  std::string line = std::string(9, ' ') + left;
  if (!right.empty())
    line += std::string(39 - line.size(), ' ') + right;
  return line;
}

// The file's lines, each without the CR LF that must end it; a line without one stays as it is.
std::vector<std::string> CrLfLines(const std::string& bytes) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  for (std::size_t end; (end = bytes.find("\r\n", start)) != std::string::npos; start = end + 2)
    lines.push_back(bytes.substr(start, end - start));
  if (start < bytes.size())
    lines.push_back(bytes.substr(start));
  return lines;
}

// Everything the file holds.
std::string Contents(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// The same, printing to the file or device at `printer`.
std::unique_ptr<PtySession> StartPrintingTo(const fs::path& printer) {
  PtySession::Options options;
  options.env = {"QUORVEL_PRINTER=" + printer.string()};
  return StartPrinting(options);
}

// The printed bytes are the 22-line report of those points, whatever the date and time.
void ExpectTheReport(const std::string& printed) {
  const std::vector<std::string> lines = CrLfLines(printed);
  ASSERT_EQ(lines.size(), 22u) << printed;
  EXPECT_TRUE(std::regex_match(lines[2], std::regex(" {9}\\d\\d-\\d\\d-\\d{4}"))) << lines[2];
  EXPECT_TRUE(std::regex_match(lines[3], std::regex(" {9}\\d\\d:\\d\\d:\\d\\d"))) << lines[3];
  const std::vector<std::string> expected = {
      "",
      "",
      lines[2],
      lines[3],
      "",
      ReportLine("Quorvel Results"),
      "",
      ReportLine("Input Data:"),
      "",
      ReportLine("N1: 0", "E1: 0"),
      ReportLine("N2: 10", "E2: 0"),
      ReportLine("N3: 0", "E3: 10"),
      "",
      ReportLine("Output Data:"),
      "",
      ReportLine("Center of Circle Coordinates:"),
      ReportLine("N4:  5 ", "E4:  5 "),
      "",
      ReportLine("Radius of Circle:"),
      ReportLine("R=  7.0711 "),
      "",
      ReportLine("Output is rounded to 4 places."),
  };
  EXPECT_EQ(lines, expected);
}

TEST(PrintingTest, F7PrintsTheReportIntoTheFileThatTheSettingNames) {
  const TempFolder folder;
  ASSERT_FALSE(folder.path.empty());
  const fs::path printer = folder.path / "report.prn";

  auto session = StartPrintingTo(printer);
  ASSERT_TRUE(session);
  // Printing done, the entry screen is back with the entries kept.
  ASSERT_TRUE(RowShows(*session, 10, EntryRow({"N3", "0"}, {"E3", "10"})));
  ASSERT_TRUE(RowShows(*session, 6, EntryRow({"N1", "", true}, {"E1", "0"})));

  const std::string printed = Contents(printer);
  ExpectTheReport(printed);

  session->Send(keys::kEsc);
  EXPECT_TRUE(ExitsWith(*session, 0));
  // Closing the printer at the end sent nothing more.
  EXPECT_EQ(Contents(printer), printed);
}

TEST(PrintingTest, F7PrintsToTheQueueTheCommandLineNamesOrElseToTheDefaultDestination) {
  const PrivateCupsd cupsd;
  QUORVEL_REQUIRE_SCHEDULER(cupsd);
  ASSERT_TRUE(cupsd.AddQueue("desk"));
  ASSERT_TRUE(cupsd.AddQueue("shelf"));
  ASSERT_TRUE(cupsd.Run({"lpoptions", "-d", "shelf"}));
  const TempFolder folder;
  ASSERT_FALSE(folder.path.empty());
  const fs::path file = folder.path / "report.prn";
  struct stat lp0 {};
  const bool parallelPort = ::stat("/dev/lp0", &lp0) == 0 && S_ISCHR(lp0.st_mode);

  struct Case {
    std::string what;
    std::vector<std::string> args;
    std::vector<std::string> env;
    std::string queue;
  };
  const Case cases[] = {
      {"-P over QUORVEL_PRINTER", {"-P", "desk"}, {"QUORVEL_PRINTER=" + file.string()}, "desk"},
      {"nothing set", {}, {}, "shelf"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.args.empty() && parallelPort) {
      std::cout << "not printing to the default destination: this machine has /dev/lp0\n";
      continue;
    }
    PtySession::Options options;
    options.args = c.args;
    options.env = cupsd.ClientEnvironment();
    options.env.insert(options.env.end(), c.env.begin(), c.env.end());
    auto session = StartPrinting(options);
    ASSERT_TRUE(session);
    ASSERT_TRUE(BottomRowHolds(*session, "[F10] Calculate"));
    ASSERT_TRUE(RowShows(*session, 10, EntryRow({"N3", "0"}, {"E3", "10"})));
    ASSERT_TRUE(cupsd.WaitForJobs(c.queue, 1));
    EXPECT_EQ(cupsd.JobTitles(c.queue), std::vector<std::string>{"Quorvel Results"});
    ExpectTheReport(cupsd.Printed(c.queue));

    session->Send(keys::kEsc);
    EXPECT_TRUE(ExitsWith(*session, 0));
    EXPECT_EQ(session->ErrorOutput(), "");
  }
  EXPECT_FALSE(fs::exists(file));
}

TEST(PrintingTest, TheReasonOfTheLastPrinterFaultIsToldOnStandardErrorOnceTheTerminalIsBack) {
  const TempFolder folder;
  ASSERT_FALSE(folder.path.empty());
  const fs::path printer = folder.path / "absent" / "report.prn";

  auto session = StartPrintingTo(printer);
  ASSERT_TRUE(session);
  ASSERT_TRUE(BottomRowHolds(*session, "Printer needs attention, [ESC] to continue..."));
  EXPECT_EQ(session->ErrorOutput(), "");
  session->Send(" ");
  ASSERT_TRUE(BottomRowHolds(*session, "[F10] Calculate"));
  ASSERT_TRUE(RowShows(*session, 10, EntryRow({"N3", "0"}, {"E3", "10"})));
  session->Send(keys::kEsc);
  EXPECT_TRUE(ExitsWith(*session, 0));
  EXPECT_TRUE(HandedBack(*session));
  EXPECT_EQ(session->ErrorOutput(),
            "quorvel: printer " + printer.string() + ": No such file or directory\n");
}

// Starts printing to the peer by its address; null when a screen on the way never appeared.
std::unique_ptr<PtySession> StartPrintingToPeer(const IppPeer& peer, bool jobControl = false,
                                                const std::string& userInfo = "") {
  PtySession::Options options;
  options.args = {"-P", peer.Address(userInfo)};
  options.jobControl = jobControl;
  return StartPrinting(options);
}

// Ctrl+Z, the resume, and a resize and back while the program prints: each is acted on at once,
// and the screen of the report being printed comes back after each.
void ExpectCtrlZAndAResizeActedOnAtOnce(PtySession& session) {
  const std::string printing = session.Picture();
  auto sent = std::chrono::steady_clock::now();
  session.Send("\x1a");  // Ctrl+Z
  ASSERT_TRUE(session.WaitFor(
      [&] { return session.ProgramStopped() && !session.AltScreen() && session.CursorVisible(); }));
  std::cout << "stopped " << MsSince(sent) << " ms after Ctrl+Z\n";
  EXPECT_TRUE(HandedBack(session));
  session.Signal(SIGCONT);
  ASSERT_TRUE(Shows(session, printing));

  sent = std::chrono::steady_clock::now();
  session.Resize(20, 60);
  ASSERT_TRUE(session.WaitFor(
      [&] { return session.Row(11).find("this one is 60x20.") != std::string::npos; }));
  std::cout << "size notice " << MsSince(sent) << " ms after the resize\n";
  session.Resize(25, 80);
  ASSERT_TRUE(Shows(session, printing));
}

// Whatever keeps the program waiting, SIGTERM ends it well inside the printer's own 10 s timeout,
// by the signal and with the terminal handed back. The printers that stream and drip their
// answer first see a Ctrl+Z and a resize acted on at once as well.
TEST(PrintingTest, SigtermWhileASlowPrinterKeepsTheProgramWaitingEndsItAtOnce) {
  enum class Printer { kFifoTakingNothing, kSilentScheduler, kPeer };
  using Behaviour = IppPeer::Behaviour;
  struct Case {
    const char* what;
    Printer printer;
    std::chrono::seconds within;
    bool ctrlZAndResizeFirst;
    Behaviour behaviour = {};  // of the peer
  };
  const Case cases[] = {
      {"a FIFO that takes nothing", Printer::kFifoTakingNothing, std::chrono::seconds(5), false},
      {"a scheduler that never answers", Printer::kSilentScheduler, std::chrono::seconds(5), false},
      {"a printer that streams its answer", Printer::kPeer, std::chrono::seconds(2), true,
       Behaviour::kStream},
      {"a printer that drips its answer", Printer::kPeer, std::chrono::seconds(2), true,
       Behaviour::kDrip},
      {"a printer that trickles a header line", Printer::kPeer, std::chrono::seconds(2), false,
       Behaviour::kTrickledHeader},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::optional<StuckPrinter> fifo;
    std::optional<LoopbackListener> silent;  // takes connections, and nobody reads them
    std::optional<TempFolder> folder;
    std::optional<IppPeer> peer;
    PtySession::Options options;
    options.jobControl = c.ctrlZAndResizeFirst;
    switch (c.printer) {
      case Printer::kFifoTakingNothing:
        ASSERT_TRUE(fifo.emplace().Make());
        options.env = {"QUORVEL_PRINTER=" + fifo->path.string()};
        break;
      case Printer::kSilentScheduler:
        ASSERT_NE(silent.emplace().port(), 0);
        ASSERT_FALSE(folder.emplace().path.empty());
        options.args = {"--printer=office"};
        options.env = {"CUPS_SERVER=" + silent->server(),
                       "CUPS_SERVERROOT=" + folder->path.string(), "HOME=" + folder->path.string()};
        break;
      case Printer::kPeer:
        ASSERT_NE(peer.emplace(c.behaviour).port(), 0);
        options.args = {"-P", peer->Address()};
        break;
    }
    auto session = StartPrinting(options);
    ASSERT_TRUE(session);
    ASSERT_TRUE(BottomRowHolds(*session, "Printing..."));
    if (peer) {
      ASSERT_TRUE(session->WaitFor([&] { return !peer->Requests().empty(); }));
    }
    if (c.ctrlZAndResizeFirst) {
      ASSERT_NO_FATAL_FAILURE(ExpectCtrlZAndAResizeActedOnAtOnce(*session));
    }

    const auto sent = std::chrono::steady_clock::now();
    session->Signal(SIGTERM);
    const auto status = session->WaitExit(c.within);
    ASSERT_TRUE(status.has_value()) << "still waiting on " << c.what;
    std::cout << c.what << ": ended " << MsSince(sent) << " ms after SIGTERM\n";
    EXPECT_TRUE(WIFSIGNALED(*status) && WTERMSIG(*status) == SIGTERM) << *status;
    EXPECT_TRUE(HandedBack(*session));
  }
}

// A header line trickled a byte a millisecond keeps libcups reading it without a pause; Ctrl+Z
// is acted on all the same, the answer given up for it.
TEST(PrintingTest, CtrlZWhileAPrinterTricklesAHeaderLineIsActedOnAtOnce) {
  const IppPeer peer(IppPeer::Behaviour::kTrickledHeader);
  ASSERT_NE(peer.port(), 0);
  auto session = StartPrintingToPeer(peer, true);
  ASSERT_TRUE(session);
  ASSERT_TRUE(BottomRowHolds(*session, "Printing..."));
  ASSERT_TRUE(session->WaitFor([&] { return !peer.Requests().empty(); }));

  const auto sent = std::chrono::steady_clock::now();
  session->Send("\x1a");  // Ctrl+Z
  ASSERT_TRUE(session->WaitFor([&] {
    return session->ProgramStopped() && !session->AltScreen() && session->CursorVisible();
  }));
  std::cout << "stopped " << MsSince(sent) << " ms after Ctrl+Z\n";
  EXPECT_TRUE(HandedBack(*session));
  session->Signal(SIGCONT);
  // The answer was given up for the suspend; or, when libcups called back between two bytes
  // and the suspend came that way, the trickle goes on after the resume, to the deadline.
  ASSERT_TRUE(session->WaitFor(
      [&] { return session->Row(25).find("Printer needs attention") != std::string::npos; },
      std::chrono::seconds(15)))
      << session->Picture();
  session->Send(" ");
  ASSERT_TRUE(BottomRowHolds(*session, "[F10] Calculate"));
  ASSERT_TRUE(RowShows(*session, 10, EntryRow({"N3", "0"}, {"E3", "10"})));
  session->Send(keys::kEsc);
  EXPECT_TRUE(ExitsWith(*session, 0));
  const std::string printer = "quorvel: printer " + peer.Address() + ": ";
  EXPECT_TRUE(session->ErrorOutput() == printer + "answer too slow\n" ||
              session->ErrorOutput() == printer + "no answer in 10 s\n")
      << session->ErrorOutput();
}

TEST(PrintingTest, APrinterThatNeverFinishesItsAnswerIsAFaultWithinTenSeconds) {
  const IppPeer peer(IppPeer::Behaviour::kDrip);
  ASSERT_NE(peer.port(), 0);
  auto session = StartPrintingToPeer(peer);
  ASSERT_TRUE(session);
  const long long took =
      MsUntilTheFault(*session, std::chrono::steady_clock::now(), std::chrono::seconds(15));
  ASSERT_GE(took, 0) << session->Picture();
  // The deadline is 10 s; the margin is for drawing the message on a loaded machine.
  EXPECT_LE(took, 11'000);
  EXPECT_TRUE(DismissTheFaultAndQuit(*session));
  EXPECT_EQ(session->ErrorOutput(), "quorvel: printer " + peer.Address() + ": no answer in 10 s\n");
}

TEST(PrintingTest, WhatAPrinterSaysReachesStandardErrorAsTextWithoutTheAddresssPassword) {
  const IppPeer peer(IppPeer::Behaviour::kRefusal,
                     "\x1b]0;owned\x07\x1b[2J\r\nquorvel: printer office: done");
  ASSERT_NE(peer.port(), 0);
  auto session = StartPrintingToPeer(peer, false, "alice:s3cret@");
  ASSERT_TRUE(session);
  ASSERT_TRUE(BottomRowHolds(*session, "Printer needs attention"));
  EXPECT_TRUE(DismissTheFaultAndQuit(*session));
  EXPECT_EQ(session->ErrorOutput(),
            "quorvel: printer ipp://alice:***@" + peer.server() +
                "/ipp/print: \\x1B]0;owned\\x07\\x1B[2J\\x0D\\x0Aquorvel: printer office: done\n");
}

// Whether the running program has mapped a file whose name holds `part`.
bool Maps(const PtySession& session, std::string_view part) {
  return Contents("/proc/" + std::to_string(session.pid()) + "/maps").find(part) !=
         std::string::npos;
}

TEST(PrintingTest, ThePrintingSystemsLibraryIsLoadedOnlyByAReportThatGoesThere) {
  // The loader's own account of what it loads, for the runs that end by themselves.
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"--batch"}, {"--help"}, {"--version"}}) {
    SCOPED_TRACE(args.front());
    PtySession::Options options;
    options.args = args;
    options.env = {"LD_DEBUG=libs"};
    auto session = StartQuorvel(options);
    session->Send("\x04");  // the end of --batch's input
    ASSERT_TRUE(session->WaitExit().has_value());
    EXPECT_NE(session->ErrorOutput().find("libc.so.6"), std::string::npos) << "no loader trace";
    EXPECT_EQ(session->ErrorOutput().find("libcups"), std::string::npos) << session->ErrorOutput();
  }

  const PrivateCupsd cupsd;
  QUORVEL_REQUIRE_SCHEDULER(cupsd);
  ASSERT_TRUE(cupsd.AddQueue("desk"));
  const TempFolder folder;
  ASSERT_FALSE(folder.path.empty());
  // A report into a file, then one to a queue.
  PtySession::Options options;
  options.env = cupsd.ClientEnvironment();
  options.env.push_back("QUORVEL_PRINTER=" + (folder.path / "report.prn").string());
  auto session = StartPrinting(options);
  ASSERT_TRUE(session);
  ASSERT_TRUE(BottomRowHolds(*session, "[F10] Calculate"));
  ASSERT_TRUE(RowShows(*session, 6, EntryRow({"N1", "", true}, {"E1", "0"})));
  EXPECT_FALSE(Maps(*session, "libcups")) << "loaded at start or by a report into a file";
  session->Send(keys::kEsc);
  EXPECT_TRUE(ExitsWith(*session, 0));

  options.args = {"-P", "desk"};
  session = StartPrinting(options);
  ASSERT_TRUE(session);
  ASSERT_TRUE(cupsd.WaitForJobs("desk", 1));
  ASSERT_TRUE(RowShows(*session, 6, EntryRow({"N1", "", true}, {"E1", "0"})));
  EXPECT_TRUE(Maps(*session, "libcups.so")) << "printed to a queue without libcups?";
  session->Send(keys::kEsc);
  EXPECT_TRUE(ExitsWith(*session, 0));
}

TEST(PrintingTest, AKeyTypedWhileASlowPrinterKeepsTheProgramBusyIsDiscarded) {
  StuckPrinter printer;
  ASSERT_TRUE(printer.Make());

  auto session = StartPrintingTo(printer.path);
  ASSERT_TRUE(session);
  ASSERT_TRUE(BottomRowHolds(*session, "Printing..."));
  session->Send("5");
  // The program reads no key while it prints: the key waits in its input queue when the printer
  // starts taking bytes again. (A key still on its way through the pty would come too late to be
  // type-ahead.)
  ASSERT_TRUE(session->WaitFor([&] { return session->InputWaiting() == 1; }));
  printer.Unblock();
  ASSERT_TRUE(session->WaitFor([&] {
    printer.Drain();
    return session->Row(6) == EntryRow({"N1", "", true}, {"E1", "0"});
  }));
  EXPECT_TRUE(Press(*session, "7", 6, EntryRow({"N1", "7", true}, {"E1", "0"})));
}

}  // namespace
}  // namespace quorvel::e2e

namespace quorvel::e2e {
namespace {

// The program's own terminal, by any of its names, is no printer: the report would be written
// over the screen. Nothing of it is written, and the screen stays whole.
TEST(PrintingTest, TheProgramsOwnTerminalIsAFaultAndNothingIsWrittenOnIt) {
  for (const char* path : {"/dev/tty", "/dev/stdout", "/proc/self/fd/1", "/proc/self/fd/0"}) {
    SCOPED_TRACE(path);
    auto session = StartPrintingTo(path);
    ASSERT_TRUE(session);
    ASSERT_TRUE(BottomRowHolds(*session, "Printer needs attention, [ESC] to continue..."));
    session->Send(" ");
    ASSERT_TRUE(BottomRowHolds(*session, "[F10] Calculate"));
    EXPECT_TRUE(RowShows(*session, 6, EntryRow({"N1", "", true}, {"E1", "0"})));
    EXPECT_TRUE(RowShows(*session, 8, EntryRow({"N2", "10"}, {"E2", "0"})));
    EXPECT_TRUE(RowShows(*session, 10, EntryRow({"N3", "0"}, {"E3", "10"})));
    EXPECT_EQ(session->Output().find("Input Data:"), std::string::npos) << "the report was written";
    session->Send(keys::kEsc);
    EXPECT_TRUE(ExitsWith(*session, 0));
    EXPECT_EQ(session->ErrorOutput(),
              "quorvel: printer " + std::string(path) + ": is this program's terminal\n");
  }
}

}  // namespace
}  // namespace quorvel::e2e
