/*
 * Checks the texts of numbers in both directions against the C library. FormatNumber is held to
 * ReferenceText, a second way to the same text through printf, and ParseNumber to strtod, over a
 * shared sample of doubles and over generated entry texts. Tables add cases that random draws
 * would hardly meet: ties, the limits of the range and ill-formed input. FormatInteger and
 * NearestInteger have short tables that reach the 16-bit limits. Parsed values are compared by
 * their bits, since the sign of a zero is part of the rules.
 */
#include "numeric/number_text.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace quorvel {
namespace {

constexpr double kInfinity = std::numeric_limits<double>::infinity();

// Bit-for-bit equality, so that +0 and -0 are told apart.
::testing::AssertionResult SameDouble(double expected, double actual) {
  if (std::bit_cast<std::uint64_t>(expected) == std::bit_cast<std::uint64_t>(actual)) {
    return ::testing::AssertionSuccess();
  }
  char text[96];
  std::snprintf(text, sizeof text, "expected %.17g, got %.17g", expected, actual);
  return ::testing::AssertionFailure() << text;
}

// The C library's nearest double to a decimal text.
double Strtod(const std::string& text) {
  return std::strtod(text.c_str(), nullptr);
}

// The display text built a second way: the 16 digits from printf's "%.15e", the plain form from
// printf's "%.*f" at the place of the last digit, the exponent form by editing the "%.15e" text.
std::string ReferenceText(double x) {
  if (x == 0) {
    return " 0";
  }
  const double magnitude = std::fabs(x);
  char scientific[48];
  std::snprintf(scientific, sizeof scientific, "%.15e", magnitude);
  const std::string text = scientific;
  const std::size_t e = text.find('e');
  std::string mantissa = text.substr(0, e);
  const std::string exponentText = text.substr(e + 1);
  std::string digits = mantissa.substr(0, 1) + mantissa.substr(2);
  while (digits.size() > 1 && digits.back() == '0') {
    digits.pop_back();
  }
  // printf sets the point after the first digit; here it is counted as standing before it, hence
  // the 1. For 1.4142 the digits are 14142 and the exponent is 1, so last is -4: the final digit
  // stands at 10^-4.
  const int exponent = std::stoi(exponentText) + 1;
  const int last = exponent - static_cast<int>(digits.size());
  std::string body;
  // The plain form allows 16 places after the point and 16 digits before it. 1E-16 has last -16
  // and stays plain, while 1.5E-16 has last -17 and becomes 1.5D-16. 1E15 has exponent 16 and
  // stays plain, while 1E16 has 17.
  if (last < -16 || exponent > 16) {
    while (mantissa.back() == '0') {
      mantissa.pop_back();
    }
    if (mantissa.back() == '.') {
      mantissa.pop_back();
    }
    body = mantissa + "D" + exponentText;
  } else {
    char plain[64];
    // For 1200 the digits are 12 and last is 2, so the count of decimals is held at 0 instead of
    // going negative.
    std::snprintf(plain, sizeof plain, "%.*f", std::max(0, -last), magnitude);
    body = plain;
    if (body.starts_with("0.")) {
      body.erase(0, 1);
    }
  }
  return (x < 0 ? "-" : " ") + body;
}

// Finite doubles spread over the whole range, plus integers and short decimals of the kind
// that users type.
const std::vector<double>& SampleDoubles() {
  // Built once and shared by the tests. Random bit patterns spread over all exponents, where a
  // uniform draw of values would hardly give a small one; patterns of infinities and NaNs are
  // passed over.
  static const std::vector<double> values = [] {
    std::mt19937_64 random(20240611);
    std::vector<double> sample;
    while (sample.size() < 5000) {
      const double x = std::bit_cast<double>(random());
      if (std::isfinite(x)) {
        sample.push_back(x);
      }
    }
    std::uniform_int_distribution<int> digitCount(1, 18);
    std::uniform_int_distribution<int> places(0, 12);
    for (int i = 0; i < 5000; ++i) {
      std::string text = random() % 2 == 0 ? "-" : "";
      const int count = digitCount(random);
      for (int d = 0; d < count; ++d) {
        text += static_cast<char>('0' + random() % 10);
      }
      const double integer = Strtod(text);
      sample.push_back(integer);
      sample.push_back(Strtod(text + "e-" + std::to_string(places(random))));
    }
    return sample;
  }();
  return values;
}

TEST(FormatNumber, ShowsTheDocumentedExamples) {
  struct Case {
    double x;
    const char* text;
  };
  // 0.001234567890123456 would need 18 places after the point, so it takes the exponent form
  // although the smaller 0.00001 does not: the place of the last digit decides, not the size
  // alone.
  const Case cases[] = {
      {1.4142, " 1.4142"},
      {1.4142135623730951, " 1.414213562373095"},
      {-0.5, "-.5"},
      {-0.25, "-.25"},
      {0.05, " .05"},
      {0.0, " 0"},
      {-0.0, " 0"},
      {3, " 3"},
      {1200, " 1200"},
      {123456789012.3456, " 123456789012.3456"},
      {1E15, " 1000000000000000"},
      {1E16, " 1D+16"},
      {1E20, " 1D+20"},
      {-1E20, "-1D+20"},
      {1234567890123456789.0, " 1.234567890123457D+18"},
      {1E100, " 1D+100"},
      {0.0001, " .0001"},
      {0.00001, " .00001"},
      {1E-16, " .0000000000000001"},
      {1E-17, " 1D-17"},
      {1.5E-16, " 1.5D-16"},
      {0.001234567890123456, " 1.234567890123456D-03"},
      // An exact tie in the 17th digit goes to the even neighbour.
      {1234567890123456.5, " 1234567890123456"},
      {1234567890123457.5, " 1234567890123458"},
      {std::numeric_limits<double>::max(), " 1.797693134862316D+308"},
      {std::numeric_limits<double>::denorm_min(), " 4.940656458412465D-324"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(FormatNumber(c.x), c.text);
  }
}

TEST(FormatNumber, AgreesWithPrintfOverTheWholeRange) {
  for (const double x : SampleDoubles()) {
    const std::string text = FormatNumber(x);
    if (text != ReferenceText(x)) {
      ADD_FAILURE() << std::hexfloat << x << ": " << text << " != " << ReferenceText(x);
      return;
    }
    // The longest form is that of -1.797693134862316D+308: the sign, 17 characters of mantissa,
    // the D, the exponent's sign and three digits make 23.
    ASSERT_LE(text.size(), 23u);
  }
}

TEST(ParseNumber, ReadsBackTheDisplayedTextAsTheNearestDoubleToIt) {
  for (const double x : SampleDoubles()) {
    char scientific[48];
    std::snprintf(scientific, sizeof scientific, "%.15e", x);
    const std::string text = FormatNumber(x);
    // The text has 16 digits, too few to bring back every double, so the result is held to strtod
    // of the same 16 digits and not to x: 1.4142135623730951 is shown as 1.414213562373095, which
    // is another double. Negative zero is shown as " 0" and so reads back as +0.
    if (!SameDouble(x == 0 ? 0.0 : Strtod(scientific), ParseNumber(text))) {
      ADD_FAILURE() << text << " read as " << ParseNumber(text) << ", not " << scientific;
      return;
    }
  }
}

// Texts as the entry field produces them: digits, one leading minus, one point, 18 characters.
TEST(ParseNumber, GivesTheNearestDoubleForEveryEntryText) {
  std::mt19937_64 random(7);
  for (int i = 0; i < 10000; ++i) {
    const int length = 1 + static_cast<int>(random() % 18);
    std::string text;
    const bool minus = random() % 3 == 0;
    // Runs from -1 to length - 1. A point at 0 is left out when the minus takes that position.
    const int point = static_cast<int>(random() % (length + 1)) - 1;  // -1: none
    for (int position = 0; position < length; ++position) {
      if (position == 0 && minus) {
        text += '-';
      } else if (position == point) {
        text += '.';
      } else {
        text += static_cast<char>('0' + random() % 10);
      }
    }
    const double expected = Strtod(text);
    // strtod keeps the sign of "-0", while ParseNumber gives +0 for a text without a non-zero
    // digit, so any zero is expected as +0.
    if (!SameDouble(expected == 0 ? 0.0 : expected, ParseNumber(text))) {
      ADD_FAILURE() << '"' << text << "\" read as " << ParseNumber(text);
      return;
    }
  }
}

TEST(ParseNumber, FollowsTheReadingRules) {
  struct Case {
    const char* text;
    double value;
    const char* rule;
  };
  // A text without a non-zero digit gives +0 even after a minus, but a non-zero number too small
  // for a double keeps its sign, so -1E-400 gives -0. Of the 22 digits of 1234567890123456789012
  // the first 18 are used, and the other four count as a factor of 10^4.
  const Case cases[] = {
      {"", 0.0, "empty"},
      {"-", 0.0, "a lone minus"},
      {".", 0.0, "a lone point"},
      {"-.", 0.0, "minus and point"},
      {"-0", 0.0, "minus zero is positive"},
      {"-0.000", 0.0, "no non-zero digit"},
      {"-.5", -0.5, "no digit before the point"},
      {"12.", 12, "trailing point"},
      {"007.50", 7.5, "leading and trailing zeros"},
      {"-12.5", -12.5, "negative"},
      {"+5", 5, "plus sign"},
      {".00000000000000001", 1E-17, "zeros after the point move it"},
      {"123456789012345678", 123456789012345680.0, "nearest double"},
      {" 1 2 . 5 ", 12.5, "blanks anywhere"},
      {"\t-\n3\r", -3, "tab, line feed and carriage return anywhere"},
      {"1 E 2", 100, "blanks inside the exponent"},
      {"1.5e3", 1500, "lower-case e"},
      {"2d-2", 0.02, "lower-case d"},
      {"25D+1", 250, "exponent with plus"},
      {"1.5E", 1.5, "exponent letter without digits"},
      {"2e-", 2, "exponent sign without digits"},
      {"1.2.3", 1.2, "a second point ends the number"},
      {"1.2.3E2", 1.2, "nothing after a second point counts"},
      {"12x5", 12, "another character ends the number"},
      {"--5", 0.0, "a second sign ends the number"},
      {"E5", 0.0, "exponent without mantissa"},
      // 18 used digits form a tie that goes to even; the dropped 1 must not tip it upwards.
      {"9007199254740993.00000000001", 9007199254740992.0, "digits beyond 18 do not round"},
      {"1234567890123456789012", 1234567890123456780000.0, "dropped digits move the point"},
      {".0000000000000000000000123", 1.23E-23, "leading zeros are not used digits"},
      {"1.7976931348623157E308", std::numeric_limits<double>::max(), "largest double"},
      {"4.9406564584124654D-324", std::numeric_limits<double>::denorm_min(), "smallest"},
      {"1E309", kInfinity, "overflow"},
      {"-1E400", -kInfinity, "negative overflow"},
      {"1E-400", 0.0, "underflow"},
      {"-1E-400", -0.0, "negative underflow keeps its sign"},
      {"1E99999999999999999999999999", kInfinity, "exponent with very many digits"},
      {"1E-99999999999999999999999999", 0.0, "negative exponent with very many digits"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.rule) + ": \"" + c.text + "\"");
    EXPECT_TRUE(SameDouble(c.value, ParseNumber(c.text)));
  }
}

TEST(ParseNumber, KeepsThePointInPlaceThroughVeryLongMantissas) {
  // The mantissa is 10^-200001, which the exponent brings back to 0.1. Limiting either part to the
  // range of a double before the two are added would give zero or infinity.
  const std::string fraction = "." + std::string(200000, '0') + "1E200000";
  EXPECT_TRUE(SameDouble(0.1, ParseNumber(fraction)));
  const std::string integer = "1" + std::string(200000, '0') + "E-200000";
  EXPECT_TRUE(SameDouble(1.0, ParseNumber(integer)));
}

// -32768 has no positive counterpart in 16 bits, so its digits cannot come from negating it in
// that width.
TEST(FormatInteger, WritesTheSignColumnThenTheDigits) {
  EXPECT_EQ(FormatInteger(4), " 4");
  EXPECT_EQ(FormatInteger(0), " 0");
  EXPECT_EQ(FormatInteger(-7), "-7");
  EXPECT_EQ(FormatInteger(32767), " 32767");
  EXPECT_EQ(FormatInteger(-32768), "-32768");
}

// Values beyond the 16-bit range stop at its ends: 1E10 and infinity give 32767, -1E10 gives
// -32768. Of the halves, 2.5 goes down to 2 and 3.5 up to 4.
TEST(NearestInteger, SendsHalvesToTheEvenNeighbour) {
  struct Case {
    double x;
    std::int16_t n;
  };
  const Case cases[] = {{2.5, 2},          {3.5, 4}, {-2.5, -2}, {0.5, 0},      {2.4, 2},
                        {2.6, 3},          {7, 7},   {-0.0, 0},  {1E10, 32767}, {-1E10, -32768},
                        {kInfinity, 32767}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.x);
    EXPECT_EQ(NearestInteger(c.x), c.n);
  }
}

}  // namespace
}  // namespace quorvel
