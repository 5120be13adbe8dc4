#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "printer/ipp_peer.h"
#include "printing_steps.h"
#include "quorvel_run.h"
#include "sketch/sketch_grid.h"
#include "sketch/status_lines.h"

namespace quorvel::e2e {
namespace {

// Whether the sketch's status rows, at the bottom of the panel beside the screen of a terminal
// of 130 columns, show the status whole.
bool ShowsStatus(const PtySession& session, const std::string& status) {
  constexpr int kLeft = 82;
  constexpr int kWidth = 49;
  const std::vector<std::u32string> rows = StatusLines(status, kWidth);
  const int first = session.Rows() - static_cast<int>(rows.size()) + 1;
  for (std::size_t i = 0; i < rows.size(); ++i) {
    std::u32string wanted = rows[i];
    wanted.resize(kWidth, U' ');
    const std::u32string shown = CodePoints(session.Row(first + static_cast<int>(i)));
    if (shown.substr(kLeft - 1, wanted.size()) != wanted)
      return false;
  }
  return true;
}

// Starts the program on a terminal of 40x130, where the sketch stands beside the screen, types
// a triangle, calculates and prints: each key once the program waits for it.
std::unique_ptr<PtySession> StartPrintingBesideTheSketch(const std::string& printer) {
  PtySession::Options options;
  options.rows = 40;
  options.cols = 130;
  options.args = {"-P", printer};
  auto session = StartQuorvel(options);
  if (!session->WaitFor([&] { return Area(*session, 1, 25, 1, 80) == kEntryScreen.substr(1); }))
    return nullptr;
  for (const std::string_view key :
       {"0", "\r", "0", "\r", "1", "0", "\r", "0", "\r", "0", "\r", "1", "0", "\r"}) {
    session->Send(key);
    if (!session->WaitIdle())
      return nullptr;
  }
  for (const std::string_view key : {keys::kF10, keys::kF7, std::string_view(" ")}) {
    session->Send(key);
    if (!session->WaitIdle())
      return nullptr;
  }
  return session;
}

// A password is hidden however it is written: libcups takes the user part of an address up to
// the @ before the host, whatever # ? or % (an escape) it holds, and refuses an address whose
// password holds a / or an @ or a stray %. Either way the address is shown with *** for the
// password, on the status line and on standard error, after a success as after a fault.
TEST(PrinterSecretsTest, APasswordIsHiddenWhateverItHoldsWhetherTheReportPrintsOrNot) {
  struct Case {
    std::string written;   // in the address
    std::string password;  // as libcups reads it, for a printer that takes it
  };
  const Case cases[] = {
      {"pa#ss", "pa#ss"}, {"pa?ss", "pa?ss"}, {"p%40ss%25", "p@ss%"},
      {"pa/ss", ""},      {"pa@ss", ""},      {"pa%ss", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.written);
    const IppPeer peer(IppPeer::Behaviour::kPrinter, "", "alice", c.password);
    ASSERT_NE(peer.port(), 0);
    auto session = StartPrintingBesideTheSketch(peer.Address("alice:" + c.written + "@"));
    ASSERT_TRUE(session);
    const std::string shown = "ipp://alice:***@" + peer.server() + "/ipp/print";
    std::string fault;
    if (c.password.empty()) {
      ASSERT_TRUE(BottomRowHolds(*session, "Printer needs attention"));
      session->Send(" ");
      fault = "printer " + shown + ": not a printer address";
    }
    ASSERT_TRUE(BottomRowHolds(*session, "[F10] Calculate"));
    const std::string status = fault.empty() ? "printed on " + shown : fault;
    EXPECT_TRUE(session->WaitFor([&] { return ShowsStatus(*session, status); }))
        << status << "\n"
        << session->Picture();
    session->Send(keys::kEsc);
    EXPECT_TRUE(ExitsWith(*session, 0));
    EXPECT_EQ(session->ErrorOutput(), fault.empty() ? "" : "quorvel: " + fault + "\n");
    // The printer had the password it was given, or was never asked.
    EXPECT_EQ(peer.Requests().empty(), c.password.empty());
    for (const std::string& output : {session->Output(), session->ErrorOutput()})
      EXPECT_EQ(output.find(c.written), std::string::npos) << "the password shown";
  }
}

}  // namespace
}  // namespace quorvel::e2e
