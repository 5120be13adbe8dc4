/*
 * Takes the smaller of the online processor count and the affinity mask's count, then clamps it.
 */
#include "batch/processor_count.h"

#include <sched.h>
#include <unistd.h>

#include <algorithm>

namespace quorvel {

int ProcessorsToRunOn() {
  long online = ::sysconf(_SC_NPROCESSORS_ONLN);
  cpu_set_t set;
  CPU_ZERO(&set);
  // If this fails, the online count stands alone, and sysconf's -1 becomes 1.
  if (::sched_getaffinity(0, sizeof set, &set) == 0)
    online = std::min<long>(online > 0 ? online : CPU_SETSIZE, CPU_COUNT(&set));
  return static_cast<int>(std::clamp<long>(online, 1, 1024));
}

}  // namespace quorvel
