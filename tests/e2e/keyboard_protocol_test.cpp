#include <gtest/gtest.h>

#include <csignal>

#include <string>
#include <string_view>

#include "quorvel_run.h"

namespace quorvel::e2e {
namespace {

using Answers = PtySession::Options::Answers;

constexpr std::string_view kPush = "\x1b[>1u";
constexpr std::string_view kPop = "\x1b[<u";
// What a terminal with the kitty keyboard protocol sends once asked to tell the keys apart.
constexpr std::string_view kKittyEsc = "\x1b[27u";
constexpr std::string_view kKittyCtrlH = "\x1b[104;5u";
constexpr std::string_view kKittyCtrlM = "\x1b[109;5u";
constexpr std::string_view kKittyCtrlBracket = "\x1b[91;5u";
constexpr std::string_view kKittyKeypadDown = "\x1b[57420u";
constexpr std::string_view kKittyKeypadPoint = "\x1b[57426u";  // with Num Lock off: Del
constexpr std::string_view kKittyAltA = "\x1b[97;3u";

// How often the pattern occurs in the text.
std::size_t Count(std::string_view text, std::string_view pattern) {
  std::size_t count = 0;
  for (std::size_t at = text.find(pattern); at != std::string_view::npos;
       at = text.find(pattern, at + 1))
    ++count;
  return count;
}

// A session on a terminal that answers as told. A long Esc timeout shows whether Esc waits for it.
std::unique_ptr<PtySession> StartOn(Answers answers, bool hold = false,
                                    const char* escDelay = "5000") {
  PtySession::Options options;
  options.answers = answers;
  options.holdAnswers = hold;
  options.env = {std::string("ESCDELAY=") + escDelay};
  return StartQuorvel(options);
}

TEST(KeyboardProtocolTest, OnAKittyTerminalKeysArriveExactlyAndEscQuitsAtOnce) {
  auto session = StartOn(Answers::kKeyboardProtocol);
  ASSERT_TRUE(Shows(*session, kEntryScreen));
  ASSERT_TRUE(session->WaitFor([&] { return Count(session->Output(), kPush) == 1; }));
  ASSERT_TRUE(Press(*session, "12", 6, EntryRow({"N1", "12", true}, {"E1", ""})));
  // On the PC these carry the characters of Backspace, Enter and Esc but not their scan codes.
  EXPECT_TRUE(ExpectUnchanged(*session, kKittyCtrlH));
  EXPECT_TRUE(ExpectUnchanged(*session, kKittyCtrlM));
  EXPECT_TRUE(ExpectUnchanged(*session, kKittyCtrlBracket));
  EXPECT_TRUE(ExpectUnchanged(*session, kKittyAltA));
  // Keypad 2 with Num Lock off is Down.
  ASSERT_TRUE(Press(*session, kKittyKeypadDown, 8, EntryRow({"N2", "", true}, {"E2", ""})));
  EXPECT_TRUE(RowShows(*session, 6, EntryRow({"N1", "12"}, {"E1", ""})));
  // The keypad point with Num Lock off is Del, which empties nothing in a field that is not full.
  EXPECT_TRUE(ExpectUnchanged(*session, kKittyKeypadPoint));

  session->Send(kKittyEsc);
  // Far inside the Esc timeout of 5 s.
  const auto status = session->WaitExit(std::chrono::seconds(2));
  ASSERT_TRUE(status.has_value()) << "Esc waited for its timeout";
  EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 0);
  // Pushed and popped within the program's own screen, whose keyboard mode it is.
  const std::string& output = session->Output();
  EXPECT_EQ(Count(output, kPop), 1u);
  EXPECT_LT(output.find("\x1b[?1049h"), output.find(kPush));
  EXPECT_LT(output.find(kPush), output.find(kPop));
  EXPECT_LT(output.find(kPop), output.rfind("\x1b[?1049l"));
  EXPECT_TRUE(HandedBack(*session));
}

TEST(KeyboardProtocolTest, ACrashStillPopsTheKeyboardModeAndTurnsPasteOff) {
  auto session = StartOn(Answers::kKeyboardProtocol);
  ASSERT_TRUE(Shows(*session, kEntryScreen));
  ASSERT_TRUE(session->WaitFor([&] { return Count(session->Output(), kPush) == 1; }));
  ASSERT_TRUE(session->WaitIdle());
  session->Signal(SIGSEGV);
  EXPECT_TRUE(DiesOf(*session, SIGSEGV));
  const std::string& output = session->Output();
  EXPECT_LT(output.find(kPush), output.rfind(kPop));
  EXPECT_LT(output.rfind("\x1b[?2004h"), output.rfind("\x1b[?2004l"));
  EXPECT_TRUE(HandedBack(*session));
}

TEST(KeyboardProtocolTest, ATerminalThatAnswersOnlyTheAttributesKeepsTodaysKeys) {
  auto session = StartOn(Answers::kDeviceAttributes, false, "50");
  ASSERT_TRUE(Shows(*session, kEntryScreen));
  ASSERT_TRUE(Press(*session, "12", 6, EntryRow({"N1", "12", true}, {"E1", ""})));
  // ^H is Backspace, as every terminal without the protocol sends it.
  ASSERT_TRUE(Press(*session, "\b", 6, EntryRow({"N1", "1", true}, {"E1", ""})));
  EXPECT_TRUE(session->WaitIdle());
  EXPECT_EQ(Count(session->Output(), kPush), 0u);
  session->Send(keys::kEsc);
  EXPECT_TRUE(ExitsWith(*session, 0));
  EXPECT_EQ(Count(session->Output(), kPop), 0u);
}

TEST(KeyboardProtocolTest, ATerminalThatAnswersNothingShowsAndTakesKeysWithoutWaiting) {
  auto session = StartOn(Answers::kNone);
  ASSERT_TRUE(Shows(*session, kEntryScreen));
  ASSERT_TRUE(Press(*session, "5", 6, EntryRow({"N1", "5", true}, {"E1", ""})));
  ASSERT_TRUE(Press(*session, keys::kEnter, 6, EntryRow({"N1", "5"}, {"E1", "", true})));
  EXPECT_EQ(Count(session->Output(), kPush), 0u);
  EXPECT_TRUE(Shows(*session, R"(
           ════════════════════ Quorvel (v1.8) ════════════════════             |
)"));
}

TEST(KeyboardProtocolTest, ALateAnswerTypesNothingAndTurnsTheProtocolOnFromThenOn) {
  auto session = StartOn(Answers::kKeyboardProtocol, true);
  ASSERT_TRUE(Shows(*session, kEntryScreen));
  ASSERT_TRUE(Press(*session, "3", 6, EntryRow({"N1", "3", true}, {"E1", ""})));
  ASSERT_TRUE(Press(*session, "\x7f", 6, EntryRow({"N1", "", true}, {"E1", ""})));
  ASSERT_TRUE(Press(*session, "4", 6, EntryRow({"N1", "4", true}, {"E1", ""})));
  const std::string before = session->Picture();
  session->ReleaseAnswers();
  ASSERT_TRUE(session->WaitFor([&] { return Count(session->Output(), kPush) == 1; }));
  ASSERT_TRUE(session->WaitIdle());
  EXPECT_EQ(session->Picture(), before);
  EXPECT_TRUE(ExpectUnchanged(*session, kKittyCtrlH));
  session->Send(kKittyEsc);
  EXPECT_TRUE(session->WaitExit(std::chrono::seconds(2)).has_value());
}

TEST(KeyboardProtocolTest, SuspendPopsTheKeyboardModeAndResumePushesItAgain) {
  PtySession::Options options;
  options.jobControl = true;
  options.answers = Answers::kKeyboardProtocol;
  auto session = StartQuorvel(options);
  ASSERT_TRUE(Shows(*session, kEntryScreen));
  ASSERT_TRUE(session->WaitFor([&] { return Count(session->Output(), kPush) == 1; }));
  session->Send("\x1a");
  ASSERT_TRUE(session->WaitFor([&] { return session->ProgramStopped() && !session->AltScreen(); }));
  EXPECT_EQ(Count(session->Output(), kPop), 1u);
  EXPECT_NE(session->Output().rfind("\x1b[?2004l"), std::string::npos);
  session->Signal(SIGCONT);
  ASSERT_TRUE(Shows(*session, kEntryScreen));
  ASSERT_TRUE(session->WaitFor([&] { return Count(session->Output(), kPush) == 2; }));
  EXPECT_TRUE(ExpectUnchanged(*session, kKittyCtrlH));
  EXPECT_TRUE(Press(*session, "6", 6, EntryRow({"N1", "6", true}, {"E1", ""})));
}

}  // namespace
}  // namespace quorvel::e2e
