/*
 * Runs a table of texts through IsPlainNumber and compares each answer with the expected one, so
 * that one pass covers accepted forms, texts without a digit, one of 19 characters, exponents and
 * misplaced signs.
 */
#include "numeric/plain_number.h"

#include <gtest/gtest.h>

#include <string>

namespace quorvel {
namespace {

TEST(IsPlainNumber, TakesWhatTheEntryFieldCanHoldWithADigitInIt) {
  struct Case {
    std::string text;
    bool plain;
  };
  const Case cases[] = {
      {"0", true},
      {"12.5", true},
      {"-.5", true},
      {"12.", true},
      {"007.50", true},
      {"-0", true},
      {"123456789012345678", true},  // 18 characters
      {"-12345678901234567", true},
      {"-1234567890123.567", true},
      {"", false},
      {"-", false},  // the field hands these back as 0, but they hold no number
      {".", false},
      {"-.", false},
      {"1234567890123456789", false},  // 19 characters
      {"1.5e3", false},
      {"1D3", false},
      {"+5", false},
      {"1-2", false},
      {"--1", false},
      {"1.2.3", false},
      {" 1", false},
      {"1,5", false},
  };
  for (const Case& c : cases) {
    // The quotes make an empty text or a leading space visible in a failure message.
    SCOPED_TRACE("\"" + c.text + "\"");
    EXPECT_EQ(IsPlainNumber(c.text), c.plain);
  }
}

}  // namespace
}  // namespace quorvel
