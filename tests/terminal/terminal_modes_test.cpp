/*
 * Plays scripted runs against TerminalModes and checks after each turn both the bytes it sends and
 * the bytes a crash at that moment would need. Take maps a turn to a call, and one object lives
 * through a whole run, so what a step expects depends on the steps before it.
 */
#include "terminal/terminal_modes.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace quorvel {
namespace {

using Reply = TerminalReply;

// Stand-ins for the terminfo strings, so that each shows where it is sent.
const TerminalStrings kStrings{"<smkx>", "<rmkx>", "<cnorm>", "<rmcup>"};
// Ends every expected crash reset, whatever is switched on. kPasteOff always stands before it, and
// kPop before that only while a push is outstanding.
const std::string kCrashTail = "<rmkx><cnorm><rmcup>";

const std::string kPasteOn = "\x1b[?2004h";
const std::string kPasteOff = "\x1b[?2004l";
// The device attributes are asked for last: a terminal answers in order, so once they arrive
// without the keyboard flags before them, the protocol is taken as absent.
const std::string kQueries = "\x1b[?u\x1b[16t\x1b[c";
const std::string kPush = "\x1b[>1u";
const std::string kPop = "\x1b[<u";

enum class Turn { kStart, kEnter, kSuspend, kResume, kEnd, kFlags, kAttributes, kCellSize };

// One turn of a run, the bytes it sends, and what a crash right after it must send.
struct Step {
  Turn turn;
  std::string sent;
  std::string crash;
};

struct ModesRun {
  const char* name;
  std::vector<Step> steps;
};

std::string Take(TerminalModes& modes, Turn turn) {
  switch (turn) {
    case Turn::kStart:
      return modes.Start();
    case Turn::kEnter:
      return modes.Enter();
    // Suspending and ending are the same call; a second one in a row sends nothing, as the first
    // run's last step shows.
    case Turn::kSuspend:
    case Turn::kEnd:
      return modes.Leave();
    case Turn::kResume:
      return modes.Resume();
    case Turn::kFlags:
      return modes.Answer(Reply::kKeyboardFlags);
    case Turn::kAttributes:
      return modes.Answer(Reply::kDeviceAttributes);
    case Turn::kCellSize:
      return modes.Answer(Reply::kCellSize);
  }
  return {};
}

// Built from the strings above, which must stay defined before it in this file. In the second run
// the suspend pops, so kPop leaves the crash reset until Enter pushes again; Resume then adds only
// "<smkx>". In the third no Enter precedes Resume, so Resume itself switches paste and keyboard
// modes on.
const std::vector<ModesRun> kRuns = {
    {"a terminal without the keyboard protocol",
     {{Turn::kStart, kPasteOn + kQueries, kPasteOff + kCrashTail},
      {Turn::kEnter, "", kPasteOff + kCrashTail},
      {Turn::kCellSize, "", kPasteOff + kCrashTail},  // the cell's size is no keyboard mode
      {Turn::kAttributes, "", kPasteOff + kCrashTail},
      {Turn::kFlags, "", kPasteOff + kCrashTail},  // after the attributes: answers nothing
      {Turn::kSuspend, kPasteOff, kPasteOff + kCrashTail},
      {Turn::kEnter, kPasteOn, kPasteOff + kCrashTail},
      {Turn::kResume, "<smkx>", kPasteOff + kCrashTail},
      {Turn::kEnd, kPasteOff, kPasteOff + kCrashTail},
      {Turn::kEnd, "", kPasteOff + kCrashTail}}},
    {"a terminal with the keyboard protocol",
     {{Turn::kStart, kPasteOn + kQueries, kPasteOff + kCrashTail},
      {Turn::kFlags, kPush, kPop + kPasteOff + kCrashTail},
      {Turn::kFlags, "", kPop + kPasteOff + kCrashTail},  // pushed once only
      {Turn::kAttributes, "", kPop + kPasteOff + kCrashTail},
      {Turn::kSuspend, kPop + kPasteOff, kPasteOff + kCrashTail},
      {Turn::kEnter, kPasteOn + kPush, kPop + kPasteOff + kCrashTail},
      {Turn::kResume, "<smkx>", kPop + kPasteOff + kCrashTail},
      {Turn::kEnd, kPop + kPasteOff, kPasteOff + kCrashTail}}},
    {"the protocol's answer while the modes are off is pushed when they go on",
     {{Turn::kStart, kPasteOn + kQueries, kPasteOff + kCrashTail},
      {Turn::kSuspend, kPasteOff, kPasteOff + kCrashTail},
      {Turn::kFlags, "", kPasteOff + kCrashTail},
      {Turn::kResume, "<smkx>" + kPasteOn + kPush, kPop + kPasteOff + kCrashTail}}},
    {"a crash before the start", {{Turn::kEnd, "", kPasteOff + kCrashTail}}},
};

TEST(TerminalModesTest, EachTurnOfARunSendsItsBytesAndLeavesTheRightCrashReset) {
  for (const ModesRun& run : kRuns) {
    TerminalModes modes(kStrings);
    // Even before the first turn the reset is complete, though nothing has been switched on.
    EXPECT_EQ(modes.CrashReset(), kPasteOff + kCrashTail) << run.name;
    for (std::size_t i = 0; i < run.steps.size(); ++i) {
      const Step& step = run.steps[i];
      EXPECT_EQ(Take(modes, step.turn), step.sent) << run.name << ", turn " << i;
      // Read after Take, since the turn itself may change what a crash must undo.
      EXPECT_EQ(modes.CrashReset(), step.crash) << run.name << ", turn " << i;
    }
  }
}

TEST(TerminalModesTest, StartedOnlyOnceTheQueriesAreSent) {
  TerminalModes modes(kStrings);
  EXPECT_FALSE(modes.Started());
  modes.Enter();
  EXPECT_FALSE(modes.Started());
  modes.Start();
  EXPECT_TRUE(modes.Started());
}

}  // namespace
}  // namespace quorvel
