#include "batch/plain_value.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <random>
#include <string>

#include "numeric/number_text.h"
#include "numeric/plain_number.h"

namespace quorvel {
namespace {

// A random text the entry field can hold: up to 18 characters, a minus now and then, a point
// somewhere or nowhere, leading and trailing zeros often.
std::string RandomPlainNumber(std::mt19937_64& random) {
  std::uniform_int_distribution<int> length(1, 18);
  std::uniform_int_distribution<int> digit(0, 9);
  std::uniform_int_distribution<int> percent(0, 99);
  std::string text;
  if (percent(random) < 40)
    text += '-';
  const int size = length(random);
  const int point = percent(random) < 70 ? length(random) - 1 : -1;
  while (static_cast<int>(text.size()) < size) {
    if (static_cast<int>(text.size()) == point && text.find('.') == std::string::npos)
      text += '.';
    else
      text += static_cast<char>('0' + (percent(random) < 15 ? 0 : digit(random)));
  }
  return text;
}

// Bit for bit: +0 and -0 differ.
TEST(PlainValue, IsTheValueParseNumberGivesBitForBit) {
  std::mt19937_64 random(42);
  for (const char* text : {"-0", "-.000", "0", "007.50", "12.", "-.5", "123456789012345678",
                           "999999999999999.9", "9007199254740993", ".00000000000000001"}) {
    SCOPED_TRACE(text);
    EXPECT_EQ(std::bit_cast<std::uint64_t>(PlainValue(text, ReadPlainDigits(text))),
              std::bit_cast<std::uint64_t>(ParseNumber(text)));
  }
  for (int i = 0; i < 1'000'000; ++i) {
    const std::string text = RandomPlainNumber(random);
    if (!IsPlainNumber(text))
      continue;
    ASSERT_EQ(std::bit_cast<std::uint64_t>(PlainValue(text, ReadPlainDigits(text))),
              std::bit_cast<std::uint64_t>(ParseNumber(text)))
        << text;
  }
}

}  // namespace
}  // namespace quorvel
