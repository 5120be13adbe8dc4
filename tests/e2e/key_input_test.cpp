#include <gtest/gtest.h>

#include <string>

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

TEST_F(KeyInputTest, MalformedAndEightBitControlSequencesAndLoneC1BytesTypeNothing) {
  Start();
  const std::string kCsi8 = "\x9b";  // the 8-bit CSI
  const std::string sequences[] = {
      "\x1b[-5u",        // a parameter byte after an intermediate one
      "\x1b[1 ;2~",      // the same after a blank
      kCsi8 + "3~",      // the 8-bit CSI with Del's parameters
      kCsi8 + "99;99z",  // with those of an unknown key
      kCsi8 + "-5u",     // malformed
      "\x85",            // a lone C1 byte
      "\x9c\x90\x9f",    // three of them
  };
  // Each in one piece with a digit after it: only the digits may arrive.
  std::string typed;
  for (const std::string& sequence : sequences) {
    typed += std::to_string(typed.size() + 1);
    ASSERT_TRUE(
        Press(*session, sequence + typed.back(), 6, EntryRow({"N1", typed, true}, {"E1", ""})))
        << sequence.substr(1);
  }
  // Known keys come through the 8-bit CSI as through ESC [.
  EXPECT_TRUE(Press(*session, kCsi8 + "B", 8, EntryRow({"N2", "", true}, {"E2", ""})));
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
