/*
 * Checks that the program still reacts while the lookup of a printer's or scheduler's host name
 * hangs, and that the lookup is given up in time. A DeadNameserver takes the queries, and its
 * Command is what the program is started through. StartPrinting brings the session to the point
 * where the report is being sent; the tests then act on the terminal or the process and time the
 * reaction.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <chrono>
#include <csignal>
#include <iostream>
#include <string>
#include <vector>

#include "printer/dead_nameserver.h"
#include "printer_files.h"
#include "printing_steps.h"
#include "quorvel_run.h"

namespace quorvel::e2e {
namespace {

const std::string kAddress = "ipp://printer.example.test:631/ipp/print";

// A printer whose host name, or whose scheduler's, the nameserver is asked for and never
// answers.
struct Case {
  const char* what;
  std::vector<std::string> args;
  bool scheduler = false;
};
const Case kCases[] = {
    {"a printer's address", {"-P", kAddress}},
    {"a queue on CUPS_SERVER", {"-P", "office"}, true},
};

PtySession::Options OptionsFor(const Case& c, const TempFolder& folder) {
  PtySession::Options options;
  options.args = c.args;
  options.jobControl = true;
  // The scheduler's name has to be looked up too. The other two variables point into the test's
  // own folder, which keeps the CUPS settings of the machine and the user out.
  if (c.scheduler)
    options.env = {"CUPS_SERVER=scheduler.example.test", "CUPS_SERVERROOT=" + folder.path.string(),
                   "HOME=" + folder.path.string()};
  return options;
}

// While the resolver waits on a nameserver that never answers, a resize, Ctrl+Z and SIGTERM are
// each acted on at once.
TEST(PrinterLookupTest, AResizeCtrlZAndSigtermDuringTheLookupAreActedOnAtOnce) {
  DeadNameserver nameserver;
  QUORVEL_REQUIRE_DEAD_NAMESERVER(nameserver);
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    const TempFolder folder;
    ASSERT_FALSE(folder.path.empty());
    auto session = StartPrinting(OptionsFor(c, folder), nameserver.Command({}));
    ASSERT_TRUE(session);
    ASSERT_TRUE(BottomRowHolds(*session, "Printing..."));
    // Nothing is sent before the query has arrived, or the resize and the signals could be handled
    // before the lookup began.
    ASSERT_TRUE(nameserver.WaitForQuery(std::chrono::seconds(5))) << "no lookup";
    const std::string printing = session->Picture();

    auto sent = std::chrono::steady_clock::now();
    session->Resize(20, 60);
    ASSERT_TRUE(session->WaitFor(
        [&] { return session->Row(11).find("this one is 60x20.") != std::string::npos; },
        std::chrono::seconds(1)));
    std::cout << c.what << ": size notice " << MsSince(sent) << " ms after the resize\n";
    session->Resize(25, 80);
    ASSERT_TRUE(Shows(*session, printing));

    sent = std::chrono::steady_clock::now();
    session->Send("\x1a");  // Ctrl+Z
    // The stop alone is not enough: the program must also have left the alternate screen and shown
    // the cursor, so that the shell gets a usable terminal.
    ASSERT_TRUE(session->WaitFor(
        [&] {
          return session->ProgramStopped() && !session->AltScreen() && session->CursorVisible();
        },
        std::chrono::seconds(1)));
    std::cout << c.what << ": stopped " << MsSince(sent) << " ms after Ctrl+Z\n";
    EXPECT_TRUE(HandedBack(*session));
    session->Signal(SIGCONT);
    ASSERT_TRUE(Shows(*session, printing));

    sent = std::chrono::steady_clock::now();
    session->Signal(SIGTERM);
    const auto status = session->WaitExit(std::chrono::seconds(1));
    ASSERT_TRUE(status.has_value()) << "still looking up the name";
    std::cout << c.what << ": ended " << MsSince(sent) << " ms after SIGTERM\n";
    // The program has to die of the signal itself, not exit with a code, so that its parent can
    // see what ended it.
    EXPECT_TRUE(WIFSIGNALED(*status) && WTERMSIG(*status) == SIGTERM) << *status;
    EXPECT_TRUE(HandedBack(*session));
  }
}

// The resolver would go on for half a minute; the report's 10 s include the lookup.
TEST(PrinterLookupTest, AHostNameThatNeverResolvesIsAFaultWithinTenSeconds) {
  DeadNameserver nameserver;
  QUORVEL_REQUIRE_DEAD_NAMESERVER(nameserver);
  const TempFolder folder;
  ASSERT_FALSE(folder.path.empty());
  auto session = StartPrinting(OptionsFor(kCases[0], folder), nameserver.Command({}));
  ASSERT_TRUE(session);
  const long long took =
      MsUntilTheFault(*session, std::chrono::steady_clock::now(), std::chrono::seconds(15));
  // -1 means that no fault appeared within 15 s; it would pass the upper limit below, so it is
  // ruled out first. Waiting 15 s lets a fault that comes after 11 s be measured, not just missed.
  ASSERT_GE(took, 0) << session->Picture();
  // The margin is for drawing the message on a loaded machine.
  EXPECT_LE(took, 11'000);
  EXPECT_TRUE(DismissTheFaultAndQuit(*session));
  EXPECT_EQ(session->ErrorOutput(),
            "quorvel: printer " + kAddress + ": host name not found within 10 s\n");
}

}  // namespace
}  // namespace quorvel::e2e
