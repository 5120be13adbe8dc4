#include <gtest/gtest.h>

#include <csignal>
#include <string>

#include "quorvel_run.h"

namespace quorvel::e2e {
namespace {

TEST(SuspendTest, CtrlZHandsTheTerminalBackAndResumingShowsTheScreenExactlyAsItWas) {
  PtySession::Options options;
  options.jobControl = true;
  auto session = StartQuorvel(options);
  ASSERT_TRUE(Shows(*session, kEntryScreen));
  ASSERT_TRUE(Press(*session, "7", 6, EntryRow({"N1", "7", true}, {"E1", ""})));
  const std::string before = session->Picture();

  session->Send("\x1a");  // Ctrl+Z
  // Stopped, and the bytes that gave the terminal back have all arrived.
  ASSERT_TRUE(session->WaitFor([&] {
    return session->ProgramStopped() && !session->AltScreen() && session->CursorVisible();
  }));
  EXPECT_TRUE(HandedBack(*session));

  session->Signal(SIGCONT);  // as the shell's fg does
  ASSERT_TRUE(Shows(*session, before));
  EXPECT_TRUE(session->AltScreen());
  EXPECT_FALSE(session->CursorVisible());
  EXPECT_TRUE(Press(*session, "8", 6, EntryRow({"N1", "78", true}, {"E1", ""})));
}

}  // namespace
}  // namespace quorvel::e2e
