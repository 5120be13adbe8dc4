#include <gtest/gtest.h>

#include <csignal>
#include <functional>
#include <string>

#include "quorvel_run.h"

namespace quorvel::e2e {
namespace {

TEST(SignalsTest, EveryWayOutHandsTheTerminalBackAsItWas) {
  struct Case {
    const char* name;
    std::function<void(PtySession&)> end;
    int exitStatus;  // when it ends by itself
    int signal;      // when it dies of a signal (a crash)
  };
  const Case cases[] = {
      {"SIGTERM", [](PtySession& s) { s.Signal(SIGTERM); }, 128 + SIGTERM, 0},
      {"SIGHUP", [](PtySession& s) { s.Signal(SIGHUP); }, 128 + SIGHUP, 0},
      {"Ctrl+C", [](PtySession& s) { s.Send(keys::kCtrlC); }, 128 + SIGINT, 0},
      {"Ctrl+backslash", [](PtySession& s) { s.Send(keys::kCtrlBackslash); }, 128 + SIGQUIT, 0},
      {"a crash (SIGSEGV)", [](PtySession& s) { s.Signal(SIGSEGV); }, 0, SIGSEGV},
      {"an abort (SIGABRT)", [](PtySession& s) { s.Signal(SIGABRT); }, 0, SIGABRT},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto session = StartQuorvel();
    ASSERT_TRUE(Shows(*session, kEntryScreen));
    c.end(*session);
    if (c.signal == 0)
      EXPECT_TRUE(ExitsWith(*session, c.exitStatus));
    else
      EXPECT_TRUE(DiesOf(*session, c.signal));
    EXPECT_TRUE(HandedBack(*session));
  }
}

TEST(SignalsTest, LosingTheTerminalEndsTheProgram) {
  auto session = StartQuorvel();
  ASSERT_TRUE(Shows(*session, kEntryScreen));
  session->CloseTerminal();
  const auto status = session->WaitExit();
  ASSERT_TRUE(status.has_value());
  // The hang-up signal and the end of input race; either way it ends by itself and says so.
  ASSERT_TRUE(WIFEXITED(*status));
  EXPECT_TRUE(WEXITSTATUS(*status) == 128 + SIGHUP || WEXITSTATUS(*status) == 74)
      << WEXITSTATUS(*status);
}

}  // namespace
}  // namespace quorvel::e2e
