#pragma once

namespace quorvel {

// Ends the process by the signal's default action, so that a shell running it sees that it was
// interrupted (and a loop around it stops too); only async-signal-safe calls, so that a signal
// handler may call it.
[[noreturn]] void EndBySignal(int signal);

}  // namespace quorvel
