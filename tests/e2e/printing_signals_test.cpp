#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstddef>
#include <iostream>
#include <string>
#include <thread>
#include <vector>

#include "printer/ipp_peer.h"
#include "printing_steps.h"
#include "quorvel_run.h"

namespace quorvel::e2e {
namespace {

constexpr int kSendDocument = 0x0006;
constexpr int kCancelJob = 0x0008;

// How many requests of the operation the printer has had.
std::size_t RequestsOf(const IppPeer& peer, int operation) {
  std::size_t count = 0;
  for (const IppPeer::Request& request : peer.Requests())
    count += request.operation == operation;
  return count;
}

// Waits for the end of the report: true when it printed, false when the printer was said to
// need attention (the notice taken away again).
::testing::AssertionResult Printed(PtySession& session) {
  const bool ended = session.WaitFor([&] {
    return session.Row(25).find("[F10] Calculate") != std::string::npos ||
           session.Row(25).find("Printer needs attention") != std::string::npos;
  });
  if (!ended)
    return ::testing::AssertionFailure() << "the report never ended; screen:\n"
                                         << session.Picture();
  if (session.Row(25).find("Printer needs attention") == std::string::npos)
    return ::testing::AssertionSuccess();
  session.Send(" ");
  if (auto back = BottomRowHolds(session, "[F10] Calculate"); !back)
    return back;
  return ::testing::AssertionFailure() << "the report was lost";
}

// A window dragged by its corner while a printer takes its time over the report: a resize every
// few milliseconds, faster than the program can draw, and every report still prints, once.
TEST(PrintingSignalsTest, ResizesWhileAPrinterTakesItsTimeToAnswerCostNoReport) {
  IppPeer peer(IppPeer::Behaviour::kHeldAtDocument);
  ASSERT_NE(peer.port(), 0);
  PtySession::Options options;
  options.args = {"-P", peer.Address()};
  constexpr int kReports = 5;
  constexpr int kResizes = 30;
  // The pace of a drag, which is the window system's, not the program's.
  constexpr std::chrono::milliseconds kDragStep{5};
  auto session = StartPrinting(options);
  ASSERT_TRUE(session);
  int lost = 0;
  for (int report = 1; report <= kReports; ++report) {
    SCOPED_TRACE("report " + std::to_string(report));
    if (report > 1) {
      ASSERT_TRUE(PrintAgain(*session));
    }
    ASSERT_TRUE(session->WaitFor(
        [&] { return RequestsOf(peer, kSendDocument) >= static_cast<std::size_t>(report); }));
    const std::string printing = session->Picture();
    // The window system sends the sizes at its own pace, while the terminal goes on showing
    // what the program draws; the drag ends at the size the test reads the screen at.
    std::thread drag([&] {
      for (int resize = 0; resize < kResizes; ++resize) {
        session->ReportWindowSize(resize % 2 == 0 ? 26 : 25, resize % 2 == 0 ? 81 : 80);
        std::this_thread::sleep_for(kDragStep);
      }
    });
    session->WaitFor([] { return false; }, kResizes * kDragStep);
    drag.join();
    // The screen of the report being printed, drawn for the last size; the printer answers then.
    EXPECT_TRUE(Shows(*session, printing));
    peer.ReleaseAnswer();
    const ::testing::AssertionResult printed = Printed(*session);
    EXPECT_TRUE(printed);
    lost += !printed;
  }
  std::cout << lost << " of " << kReports << " reports lost to " << kResizes << " resizes each\n";
  session->Send(keys::kEsc);
  EXPECT_TRUE(ExitsWith(*session, 0));
  EXPECT_EQ(session->ErrorOutput(), "");
  EXPECT_EQ(RequestsOf(peer, kSendDocument), static_cast<std::size_t>(kReports));
  EXPECT_EQ(RequestsOf(peer, kCancelJob), 0u);
}

// Ctrl+Z and fg while the printer takes its time over the report: the report still prints, once.
TEST(PrintingSignalsTest, CtrlZWhileAPrinterTakesItsTimeToAnswerCostsNoReport) {
  IppPeer peer(IppPeer::Behaviour::kHeldAtDocument);
  ASSERT_NE(peer.port(), 0);
  PtySession::Options options;
  options.args = {"-P", peer.Address()};
  options.jobControl = true;
  auto session = StartPrinting(options);
  ASSERT_TRUE(session);
  ASSERT_TRUE(session->WaitFor([&] { return RequestsOf(peer, kSendDocument) == 1; }));
  const std::string printing = session->Picture();
  session->Send("\x1a");  // Ctrl+Z
  ASSERT_TRUE(session->WaitFor([&] {
    return session->ProgramStopped() && !session->AltScreen() && session->CursorVisible();
  }));
  session->Signal(SIGCONT);
  ASSERT_TRUE(Shows(*session, printing));
  peer.ReleaseAnswer();
  EXPECT_TRUE(Printed(*session));
  session->Send(keys::kEsc);
  EXPECT_TRUE(ExitsWith(*session, 0));
  EXPECT_EQ(session->ErrorOutput(), "");
  EXPECT_EQ(RequestsOf(peer, kSendDocument), 1u);
  EXPECT_EQ(RequestsOf(peer, kCancelJob), 0u);
}

// Stopped from outside (SIGSTOP) for longer than the printer's 10 s while the printer answers
// the report, and continued: the report printed, and the program says nothing of a fault.
TEST(PrintingSignalsTest, AProgramStoppedFromOutsideWhileItPrintsFindsTheAnswerWhenContinued) {
  IppPeer peer(IppPeer::Behaviour::kHeldAtDocument);
  ASSERT_NE(peer.port(), 0);
  PtySession::Options options;
  options.args = {"-P", peer.Address()};
  auto session = StartPrinting(options);
  ASSERT_TRUE(session);
  ASSERT_TRUE(session->WaitFor([&] { return RequestsOf(peer, kSendDocument) == 1; }));
  const auto stopped = std::chrono::steady_clock::now();
  session->Signal(SIGSTOP);
  ASSERT_TRUE(session->WaitFor([&] { return session->ProgramStopped(); }));
  // The printer answers while the program stands still; the stop outlasts the deadline.
  peer.ReleaseAnswer();
  ASSERT_TRUE(peer.WaitForReleasedAnswers(1, std::chrono::seconds(5)));
  std::this_thread::sleep_until(stopped + std::chrono::seconds(12));
  session->Signal(SIGCONT);
  EXPECT_TRUE(Printed(*session));
  std::cout << "continued after " << MsSince(stopped) / 1000.0 << " s stopped\n";
  session->Send(keys::kEsc);
  EXPECT_TRUE(ExitsWith(*session, 0));
  EXPECT_EQ(session->ErrorOutput(), "");
  EXPECT_EQ(RequestsOf(peer, kSendDocument), 1u);
  EXPECT_EQ(RequestsOf(peer, kCancelJob), 0u);
}

}  // namespace
}  // namespace quorvel::e2e
