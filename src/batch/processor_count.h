#pragma once

namespace quorvel {

// The processors this process may run on, as nproc counts them: all that are online unless the
// process was given fewer (taskset, a container's CPU set). At least 1, at most 1024.
int ProcessorsToRunOn();

}  // namespace quorvel
