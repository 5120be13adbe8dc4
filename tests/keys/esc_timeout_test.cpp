/*
 * Runs a table of setting texts, null included, through the conversion to a timeout and compares
 * each result with the expected milliseconds.
 */
#include "keys/esc_timeout.h"

#include <gtest/gtest.h>

namespace quorvel {
namespace {

using std::chrono::milliseconds;

TEST(EscTimeoutTest, IsFiftyMillisecondsUnlessEscDelayHoldsAWholeNumberOfThem) {
  struct Case {
    const char* setting;
    milliseconds timeout;
  };
  // Text that is not wholly digits falls back to 50 rather than being read in part: "10ms" gives
  // 50, not 10; "0" is valid and stays 0.
  const Case cases[] = {
      {nullptr, milliseconds(50)}, {"", milliseconds(50)},       {"25", milliseconds(25)},
      {"0", milliseconds(0)},      {"1000", milliseconds(1000)}, {"-5", milliseconds(50)},
      {"10ms", milliseconds(50)},  {" 10", milliseconds(50)},    {"99999999999", milliseconds(50)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.setting == nullptr ? "unset" : c.setting);
    EXPECT_EQ(EscTimeout(c.setting), c.timeout);
  }
}

}  // namespace
}  // namespace quorvel
