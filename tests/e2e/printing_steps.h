#pragma once

#include <chrono>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "quorvel_run.h"

namespace quorvel::e2e {

// Waits until the bottom row shows text somewhere on it.
::testing::AssertionResult BottomRowHolds(PtySession& session, std::string_view text);

// Starts the program with the options (through the command `through`, as StartQuorvel does),
// types the points (0, 0), (10, 0) and (0, 10), each key answering the screen it waits on,
// calculates, and answers the printer prompt; null, with the failure recorded, when a screen on
// the way never appears.
std::unique_ptr<PtySession> StartPrinting(const PtySession::Options& options,
                                          const std::vector<std::string>& through = {});

// From the entry screen the last report left, with the points still in the fields: calculates
// and answers the printer prompt again.
::testing::AssertionResult PrintAgain(PtySession& session);

// From the fault message on the bottom row: a key takes it down and the entry screen comes back,
// then Esc ends the program with status 0.
::testing::AssertionResult DismissTheFaultAndQuit(PtySession& session);

// Waits up to `within` for the fault message on the bottom row and prints how long after
// `started` it came (for the figures in the log); -1 when it never came.
long long MsUntilTheFault(PtySession& session, std::chrono::steady_clock::time_point started,
                          std::chrono::seconds within);

// Milliseconds since `since`.
long long MsSince(std::chrono::steady_clock::time_point since);

}  // namespace quorvel::e2e
