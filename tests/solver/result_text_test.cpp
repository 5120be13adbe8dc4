#include "solver/result_text.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <random>
#include <string>

#include "numeric/decimal_digits.h"

namespace quorvel {
namespace {

TEST(FormatRounded, ShowsNoDigitsBelowTheRoundedPlaces) {
  struct Case {
    double x;
    std::int16_t places;
    const char* text;
  };
  const Case cases[] = {
      {66.9347, 4, " 66.9347"},
      {66.9347, 9, " 66.9347"},
      {66.9347, 1, " 66.9"},
      {0.0093, 4, " .0093"},
      {-0.0093, 4, "-.0093"},
      {8.3, 2, " 8.3"},
      {9.7, 9, " 9.7"},
      {64.1, 4, " 64.1"},
      {99.99, 2, " 99.99"},
      {8.123456789, 2, " 8.12"},
      {-65.4321, 4, "-65.4321"},
      {512.3, 1, " 512.3"},
      {999.95, 1, " 1000"},
      {9.99995, 4, " 10"},
      {1.4142135623730951, 4, " 1.4142"},
      {1.4142135623730951, 9, " 1.414213562"},
      {123456789.123456789, 9, " 123456789.1234568"},  // too large to carry 9 places
      {0.5, 4, " .5"},                                 // held exactly
      {1E20, 4, " 1D+20"},
      // Far beyond any places: the 16 digits, rounded up from a 17th digit 5 (a fuzz case).
      {-4.1384160453524955e+295, 0, "-4.138416045352496D+295"},
      {-0.00001, 4, " 0"},
      {0.00004, 4, " 0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.x) + " at " + std::to_string(c.places));
    EXPECT_EQ(FormatRounded(c.x, c.places), c.text);
  }
}

// The shortest text of a decimal written with a given number of places: sign column, no
// leading zeros, no trailing zeros, no point for a whole number.
std::string CanonicalText(bool negative, const std::string& whole, const std::string& fraction) {
  std::string integer = whole.substr(std::min(whole.find_first_not_of('0'), whole.size()));
  std::string decimals = fraction.substr(0, fraction.find_last_not_of('0') + 1);
  if (integer.empty() && decimals.empty()) {
    return " 0";
  }
  return (negative ? "-" : " ") + integer + (decimals.empty() ? "" : "." + decimals);
}

// Decimals with up to 15 significant digits, many of them where the double's spacing makes the
// 16th digit noisy (8 to 10, 64 to 100, 512 to 1000), shown at their own or more places.
TEST(FormatRounded, ShowsEveryShortDecimalExactlyAsWritten) {
  std::mt19937_64 random(1994);
  const int lows[] = {0, 8, 64, 512, 0};
  const int highs[] = {1, 10, 100, 1000, 999999};
  for (int i = 0; i < 10000; ++i) {
    const int range = i % 5;
    const int whole = lows[range] + static_cast<int>(random() % (highs[range] - lows[range]));
    const int decimals = static_cast<int>(random() % 10);
    std::string fraction;
    for (int d = 0; d < decimals; ++d) {
      fraction += static_cast<char>('0' + random() % 10);
    }
    const bool negative = random() % 2 == 0;
    const auto places = static_cast<std::int16_t>(decimals + random() % (10 - decimals));
    const std::string text =
        (negative ? "-" : "") + std::to_string(whole) + (decimals ? "." + fraction : "");
    const std::string expected = CanonicalText(negative, std::to_string(whole), fraction);
    const std::string shown = FormatRounded(std::strtod(text.c_str(), nullptr), places);
    if (shown != expected) {
      ADD_FAILURE() << text << " at " << places << " shown as \"" << shown << '"';
      return;
    }
  }
}

TEST(RoundDigitsAt, RoundsHalvesUpAndCarriesIntoANewDigit) {
  struct Case {
    double x;
    int lowestPower;
    const char* text;
  };
  const Case cases[] = {
      {9.999999999999999, -4, " 10"},
      {-99.99999999999999, -2, "-100"},
      {0.00006, -4, " .0001"},
      {0.00005, -4, " .0001"},
      {0.00004, -4, " 0"},
      {0.000001, -4, " 0"},
      {1.23449, -4, " 1.2345"},
      {1.2344, -4, " 1.2344"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    DecimalDigits number = SixteenDigits(c.x);
    RoundDigitsAt(number, c.lowestPower);
    EXPECT_EQ(DisplayText(number), c.text);
  }
}

}  // namespace
}  // namespace quorvel
