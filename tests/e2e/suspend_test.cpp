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

TEST(SuspendTest, AKeyTheShellTookDuringTheSuspendLeavesTheProgramAwakeAndKeypadModeIsBack) {
  PtySession::Options options;
  options.jobControl = true;
  auto session = StartQuorvel(options);
  ASSERT_TRUE(Shows(*session, kEntryScreen));
  // A key right behind the suspend, which the shell then reads while the program is stopped. The
  // program may have read it already, or may have been told only that it is waiting.
  session->Send(
      "\x1a"
      "5");
  ASSERT_TRUE(session->WaitFor([&] { return session->ProgramStopped() && !session->AltScreen(); }));
  session->FlushTypedInput();
  const std::size_t stoppedAt = session->Output().size();
  session->Signal(SIGCONT);
  ASSERT_TRUE(session->WaitFor(
      [&] { return session->AltScreen() && session->Row(6).find("N1:") != std::string::npos; }));
  // The keypad sends what terminfo lists again, and pastes come bracketed again.
  ASSERT_TRUE(session->WaitFor([&] {
    const std::string resumed = session->Output().substr(stoppedAt);
    return resumed.find("\x1b[?1h\x1b=") != std::string::npos &&
           resumed.find("\x1b[?2004h") != std::string::npos;
  }));
  // Not blocked in a read: the program still answers a stop request and keys.
  session->Send("8");
  EXPECT_TRUE(session->WaitFor([&] {
    return session->Row(6) == EntryRow({"N1", "8", true}, {"E1", ""}) ||
           session->Row(6) == EntryRow({"N1", "58", true}, {"E1", ""});
  })) << session->Picture();
  session->Signal(SIGTERM);
  EXPECT_TRUE(DiesOf(*session, SIGTERM));
}

}  // namespace
}  // namespace quorvel::e2e
