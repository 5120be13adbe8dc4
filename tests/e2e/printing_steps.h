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

// Milliseconds since `since`.
long long MsSince(std::chrono::steady_clock::time_point since);

}  // namespace quorvel::e2e
