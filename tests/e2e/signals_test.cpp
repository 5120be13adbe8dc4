#include <gtest/gtest.h>

#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <csignal>
#include <functional>
#include <string>

#include "quorvel_run.h"

namespace quorvel::e2e {
namespace {

TEST(SignalsTest, EveryWayOutHandsTheTerminalBackAsItWas) {
  // Stop requests and crashes alike: the terminal first, then the signal's own end, so that the
  // caller learns what happened.
  struct Case {
    const char* name;
    std::function<void(PtySession&)> end;
    int signal;
  };
  const Case cases[] = {
      {"SIGTERM", [](PtySession& s) { s.Signal(SIGTERM); }, SIGTERM},
      {"SIGHUP", [](PtySession& s) { s.Signal(SIGHUP); }, SIGHUP},
      {"SIGINT", [](PtySession& s) { s.Signal(SIGINT); }, SIGINT},
      {"SIGQUIT", [](PtySession& s) { s.Signal(SIGQUIT); }, SIGQUIT},
      {"a crash (SIGSEGV)", [](PtySession& s) { s.Signal(SIGSEGV); }, SIGSEGV},
      {"an abort (SIGABRT)", [](PtySession& s) { s.Signal(SIGABRT); }, SIGABRT},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto session = StartQuorvel();
    ASSERT_TRUE(Shows(*session, kEntryScreen));
    ASSERT_TRUE(Press(*session, "7", 6, EntryRow({"N1", "7", true}, {"E1", ""})));
    c.end(*session);
    EXPECT_TRUE(DiesOf(*session, c.signal));
    EXPECT_TRUE(HandedBack(*session));
    EXPECT_EQ(session->Row(1).find("Quorvel"), std::string::npos) << session->Picture();
  }
}

TEST(SignalsTest, CtrlCAndCtrlBackslashInAFieldDoNothingAndTheTerminalGetsThemBackAfterEsc) {
  auto session = StartQuorvel();
  ASSERT_TRUE(Shows(*session, kEntryScreen));
  ASSERT_TRUE(Press(*session, "7", 6, EntryRow({"N1", "7", true}, {"E1", ""})));
  // The terminal's own interrupt and quit characters are off while the program runs.
  const termios running = session->Modes();
  EXPECT_EQ(running.c_cc[VINTR], _POSIX_VDISABLE);
  EXPECT_EQ(running.c_cc[VQUIT], _POSIX_VDISABLE);
  EXPECT_TRUE(ExpectUnchanged(*session, keys::kCtrlC));
  EXPECT_TRUE(ExpectUnchanged(*session, keys::kCtrlBackslash));
  EXPECT_TRUE(Press(*session, "8", 6, EntryRow({"N1", "78", true}, {"E1", ""})));
  session->Send(keys::kEsc);
  EXPECT_TRUE(ExitsWith(*session, 0));
  EXPECT_TRUE(HandedBack(*session));
  EXPECT_EQ(session->Modes().c_cc[VINTR], session->ModesAtStart().c_cc[VINTR]);
}

TEST(SignalsTest, AShellLoopAroundTheProgramStopsWhenItIsInterruptedFromOutside) {
  // SIGINT goes to the shell and the program alike, as from kill -INT to the job. The shell
  // breaks its loop only when the program died of the signal; had the program ended with a
  // status of its own, the shell would take it as handled and start it again.
  PtySession::Options options;
  options.env = {"QUORVEL=" QUORVEL_BINARY};
  options.args = {"-c", "while :; do \"$QUORVEL\"; echo again; done"};
  auto session = std::make_unique<PtySession>("/bin/bash", options);
  ASSERT_TRUE(Shows(*session, kEntryScreen));
  session->SignalGroup(SIGINT);
  const auto status = session->WaitExit();
  ASSERT_TRUE(status.has_value()) << "the loop goes on:\n" << session->Picture();
  EXPECT_TRUE(WIFSIGNALED(*status) && WTERMSIG(*status) == SIGINT) << *status;
  EXPECT_EQ(session->Output().find("again"), std::string::npos);
}

TEST(SignalsTest, LosingTheTerminalEndsTheProgram) {
  auto session = StartQuorvel();
  ASSERT_TRUE(Shows(*session, kEntryScreen));
  session->CloseTerminal();
  const auto status = session->WaitExit();
  ASSERT_TRUE(status.has_value());
  // The hang-up signal and the end of input race: it dies of the hang-up, or ends by itself
  // saying the terminal was lost.
  EXPECT_TRUE((WIFSIGNALED(*status) && WTERMSIG(*status) == SIGHUP) ||
              (WIFEXITED(*status) && WEXITSTATUS(*status) == 74))
      << *status;
}

}  // namespace
}  // namespace quorvel::e2e
