/*
 * Runs operations through NotingFault and checks the note after each: success and foreign
 * exceptions leave it alone, while a Fault replaces it with its message.
 */
#include "base/noting_fault.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "base/fault.h"

namespace quorvel {
namespace {

TEST(NotingFault, AFaultLeavesItsMessageAndGoesOnOtherwiseTheNoteStays) {
  std::string note = "printer lp0: earlier";
  int runs = 0;
  NotingFault(note, [&runs] { ++runs; });
  EXPECT_EQ(runs, 1);
  EXPECT_EQ(note, "printer lp0: earlier") << "an operation that succeeds leaves the note";

  EXPECT_THROW(NotingFault(note, [] { throw std::runtime_error("not a printer's"); }),
               std::runtime_error);
  EXPECT_EQ(note, "printer lp0: earlier") << "only the program's faults are noted";

  // The note is read after the catch, since it must outlive the exception: the caller gets both
  // the fault and the text.
  try {
    NotingFault(note, [] { throw Fault("printer lp0: out of paper"); });
    ADD_FAILURE() << "the fault was swallowed";
  } catch (const Fault& fault) {
    EXPECT_STREQ(fault.what(), "printer lp0: out of paper");
  }
  EXPECT_EQ(note, "printer lp0: out of paper");
}

}  // namespace
}  // namespace quorvel
