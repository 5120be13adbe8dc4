#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "printer/private_cupsd.h"
#include "printer_files.h"
#include "printing_steps.h"
#include "quorvel_run.h"

namespace quorvel::e2e {
namespace {

// The wait status of a program that exited with `status`.
int Exited(int status) {
  return status << 8;
}

// TERM comes from outside: a type the program cannot drive is named as text, whatever bytes it
// holds, and one that names no terminfo entry is unknown however long it is (ncurses refuses a
// name past 512 characters as if the database were missing).
TEST(OutsideTextTest, AHostileOrLongTermIsNamedAsTextAndAnUnknownOneIsSaidToBeUnknown) {
  const std::string cut = std::string(199, 'x') + "\u2026";
  struct Case {
    std::string term;
    std::string shown;
  };
  const Case cases[] = {
      {"x\x1b]0;PWNED\x07", "x\\x1B]0;PWNED\\x07"},
      {"xterm\nquorvel: printed on office", "xterm\\x0Aquorvel: printed on office"},
      {std::string(513, 'x'), cut},
      {std::string(1024, 'x'), cut},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.shown);
    PtySession::Options options;
    options.env = {"TERM=" + c.term};
    options.alternateScreen = false;
    auto session = StartQuorvel(options);
    ASSERT_TRUE(ExitsWith(*session, 2));
    EXPECT_TRUE(HandedBack(*session));
    EXPECT_EQ(session->ErrorOutput(),
              "quorvel: the terminal type '" + c.shown + "' (TERM) is unknown\n");
    EXPECT_EQ(session->Output().find("PWNED"), std::string::npos) << "written to the terminal";
  }
}

TEST(OutsideTextTest, AnArgumentQuotedInAUsageErrorIsShownAsText) {
  struct Case {
    std::vector<std::string> args;
    std::string error;
  };
  const Case cases[] = {
      {{"--bogus\x1b[2J"}, "unknown argument '--bogus\\x1B[2J'"},
      {{"--help", "\x1b]0;PWNED\x07"}, "unexpected argument '\\x1B]0;PWNED\\x07'"},
      {{"-P", "office", "\r\nquorvel: printed on office"},
       "unknown argument '\\x0D\\x0Aquorvel: printed on office'"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.error);
    const PlainRun run = RunWithoutTerminal(QUORVEL_BINARY, c.args);
    EXPECT_EQ(run.status, Exited(2));
    EXPECT_EQ(run.errorOutput,
              "quorvel: " + c.error + "\nTry 'quorvel --help' for more information.\n");
  }
}

// A printer's name, from the command line or the environment, and the scheduler's, reach
// standard error escaped once; the default destination's name is never echoed.
TEST(OutsideTextTest, HostilePrinterAndSchedulerNamesReachStandardErrorAsText) {
  const PrivateCupsd cupsd;
  QUORVEL_REQUIRE_SCHEDULER(cupsd);
  const TempFolder folder;
  ASSERT_FALSE(folder.path.empty());
  const std::string hostile = "\x1b]0;PWNED\x07\r\nquorvel: printed";
  const std::string shown = "\\x1B]0;PWNED\\x07\\x0D\\x0Aquorvel: printed";
  const std::vector<std::string> scheduler = cupsd.ClientEnvironment();
  const std::vector<std::string> nowhere = {"CUPS_SERVERROOT=" + folder.path.string(),
                                            "HOME=" + folder.path.string()};
  struct Case {
    const char* what;
    std::vector<std::string> args;
    std::vector<std::string> env;
    std::string fault;
    bool privateScheduler = false;  // else no scheduler at all is set
  };
  const Case cases[] = {
      {"a path on the command line",
       {"-P", (folder.path / ("a" + hostile) / "report").string()},
       {},
       "printer " + (folder.path / ("a" + shown) / "report").string() +
           ": No such file or directory"},
      {"a queue in QUORVEL_PRINTER",
       {},
       {"QUORVEL_PRINTER=office" + hostile},
       "printer office" + shown + ": no such destination",
       true},
      {"a default in LPDEST",
       {},
       {"LPDEST=office" + hostile},
       "printer (default): no default destination",
       true},
      {"a scheduler in CUPS_SERVER",
       {"-P", "office"},
       {"CUPS_SERVER=bad" + hostile},
       "printer office: cannot find bad" + shown},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    PtySession::Options options;
    options.args = c.args;
    options.env = c.privateScheduler ? scheduler : nowhere;
    options.env.insert(options.env.end(), c.env.begin(), c.env.end());
    auto session = StartPrinting(options);
    ASSERT_TRUE(session);
    ASSERT_TRUE(BottomRowHolds(*session, "Printer needs attention"));
    EXPECT_TRUE(DismissTheFaultAndQuit(*session));
    EXPECT_EQ(session->ErrorOutput(), "quorvel: " + c.fault + "\n");
  }
}

}  // namespace
}  // namespace quorvel::e2e
