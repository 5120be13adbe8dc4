#include <gtest/gtest.h>

#include "quorvel_run.h"

namespace quorvel::e2e {
namespace {

// Keys that terminals send as escape sequences, none of which may be taken for Esc.
class KeyInputTest : public ::testing::Test {
 protected:
  // A long Esc timeout, so that the pieces of a split sequence belong together however slowly
  // the machine runs.
  void Start(const char* escDelay = "5000") {
    PtySession::Options options;
    options.env = {std::string("ESCDELAY=") + escDelay};
    session = StartQuorvel(options);
    ASSERT_TRUE(Shows(*session, kEntryScreen));
  }

  std::unique_ptr<PtySession> session;
};

TEST_F(KeyInputTest, AnUnknownSequenceIsConsumedWholeAndOnlyTheKeyAfterItCounts) {
  Start();
  // Sent in one piece: only the 7 may arrive; its parameters and final byte must not be typed.
  EXPECT_TRUE(Press(*session, "\x1b[99;3~7", 6, EntryRow({"N1", "7", true}, {"E1", ""})));
  EXPECT_TRUE(Press(*session, "\x1b[1;2Z8", 6, EntryRow({"N1", "78", true}, {"E1", ""})));
}

TEST_F(KeyInputTest, AltWithADigitIsNeitherEscNorTheDigit) {
  Start();
  EXPECT_TRUE(ExpectUnchanged(*session,
                              "\x1b"
                              "5"));
  EXPECT_TRUE(Press(*session, "4", 6, EntryRow({"N1", "4", true}, {"E1", ""})));
}

TEST_F(KeyInputTest, ASequenceArrivingInPiecesIsStillOneKey) {
  Start();
  session->Send(keys::kEsc);
  // The program has read the lone ESC and waits for what follows.
  ASSERT_TRUE(session->WaitIdle());
  EXPECT_TRUE(Press(*session, "OB", 8, EntryRow({"N2", "", true}, {"E2", ""})));
  session->Send("\x1b[2");
  ASSERT_TRUE(session->WaitIdle());
  // F10 with every point at the origin: the error outcome.
  EXPECT_TRUE(Press(*session, "1~", 25,
                    "                               [ESC] Continue...                           "
                    "     "));
}

TEST_F(KeyInputTest, CtrlSDoesNotFreezeTheScreen) {
  Start();
  EXPECT_TRUE(ExpectUnchanged(*session, "\x13"));
  EXPECT_TRUE(Press(*session, "4", 6, EntryRow({"N1", "4", true}, {"E1", ""})));
}

TEST_F(KeyInputTest, ALoneEscQuitsOnceTheEscTimeoutHasPassed) {
  Start("50");
  session->Send(keys::kEsc);
  EXPECT_TRUE(ExitsWith(*session, 0));
}

}  // namespace
}  // namespace quorvel::e2e
