// Small triangles far from the origin, as survey coordinates are: every digit shown must be right,
// measured against the exact circumcentre of the entered doubles.
#include <gmpxx.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "numeric/number_text.h"
#include "solver/circle.h"
#include "solver/result_text.h"

namespace quorvel {
namespace {

// The exact value of a shown result text such as " 500562.645028965" or "-1.5D+20".
mpq_class ExactValueOf(const std::string& text) {
  std::string digits;
  int scale = 0;
  bool negative = false;
  bool afterPoint = false;
  std::size_t i = 0;
  for (; i < text.size() && text[i] != 'D'; ++i) {
    const char c = text[i];
    if (c == '-') {
      negative = true;
    } else if (c == '.') {
      afterPoint = true;
    } else if (c >= '0' && c <= '9') {
      digits += c;
      scale -= afterPoint ? 1 : 0;
    }
  }
  if (i < text.size()) {
    scale += std::stoi(text.substr(i + 1));
  }
  mpq_class value{mpz_class{digits.empty() ? "0" : digits, 10}};
  mpz_class power;
  mpz_ui_pow_ui(power.get_mpz_t(), 10, static_cast<unsigned long>(std::abs(scale)));
  value = scale >= 0 ? mpq_class{value * power} : mpq_class{value / power};
  value.canonicalize();
  return negative ? mpq_class{-value} : value;
}

mpq_class Exact(double x) {
  return mpq_class{x};
}

// The circumcentre of three points given exactly, by the perpendicular bisectors.
struct ExactCircle {
  mpq_class a;
  mpq_class b;
  mpq_class radiusSquared;
};

ExactCircle ExactCircleOf(const Triangle& points) {
  const mpq_class a1 = Exact(points[0].a), b1 = Exact(points[0].b);
  const mpq_class u2 = Exact(points[1].a) - a1, v2 = Exact(points[1].b) - b1;
  const mpq_class u3 = Exact(points[2].a) - a1, v3 = Exact(points[2].b) - b1;
  const mpq_class s2 = (u2 * u2 + v2 * v2) / 2, s3 = (u3 * u3 + v3 * v3) / 2;
  const mpq_class det = u2 * v3 - u3 * v2;
  const mpq_class a = (s2 * v3 - s3 * v2) / det;
  const mpq_class b = (u2 * s3 - u3 * s2) / det;
  return {a1 + a, b1 + b, a * a + b * b};
}

// A unit in the last place of a double of the size of x.
double UnitInLastPlace(double x) {
  const double magnitude = std::fabs(x);
  return std::nextafter(magnitude, INFINITY) - magnitude;
}

// The most places whose last unit a double of this size still resolves.
std::int16_t PlacesCarriedAt(double magnitude) {
  std::int16_t places = 9;
  while (places > 0 && std::pow(10.0, -places) < UnitInLastPlace(magnitude)) {
    --places;
  }
  return places;
}

// Half a unit of the last place shown, plus two units in the last place of a double of that size.
mpq_class Allowance(double value, std::int16_t places) {
  mpz_class power;
  mpz_ui_pow_ui(power.get_mpz_t(), 10, static_cast<unsigned long>(places));
  return mpq_class{1, 2} / power + 2 * Exact(UnitInLastPlace(value));
}

class FarFromOrigin : public ::testing::Test {
 protected:
  struct Case {
    const char* name;
    const char* entries[6];
  };

  // Solves the triangle of six entry texts as the screen does and checks the three shown texts.
  static void ExpectOnlyRightDigits(const Case& c) {
    SCOPED_TRACE(c.name);
    Triangle points;
    double largest = 0;
    for (std::size_t i = 0; i < 3; ++i) {
      points[i] = {ParseNumber(c.entries[2 * i]), ParseNumber(c.entries[2 * i + 1])};
      largest = std::max({largest, std::fabs(points[i].a), std::fabs(points[i].b)});
    }
    const CircleSolution solution = SolveCircle(points);
    ASSERT_EQ(solution.outcome, CircleOutcome::kCircle);
    const ExactCircle exact = ExactCircleOf(points);
    const std::int16_t places = PlacesCarriedAt(
        std::max({largest, std::fabs(solution.centerA), std::fabs(solution.centerB)}));

    for (const auto& [label, shownValue, exactValue] :
         {std::tuple{"first coordinate", solution.centerA, exact.a},
          std::tuple{"second coordinate", solution.centerB, exact.b}}) {
      const std::string text = FormatRounded(shownValue, places);
      const mpq_class error = abs(ExactValueOf(text) - exactValue);
      EXPECT_TRUE(error <= Allowance(shownValue, places))
          << label << " shown as" << text << " at " << places << " places, off by "
          << error.get_d();
    }
    // The radius is irrational: compare squares of the bounds around the shown text instead.
    const std::string radiusText = FormatRounded(solution.radius, places);
    const mpq_class shownRadius = ExactValueOf(radiusText);
    const mpq_class allowance = Allowance(solution.radius, places);
    const mpq_class low = shownRadius - allowance, high = shownRadius + allowance;
    EXPECT_TRUE(low <= 0 || low * low <= exact.radiusSquared)
        << "radius shown as" << radiusText << " is too large";
    EXPECT_LE(exact.radiusSquared, high * high)
        << "radius shown as" << radiusText << " is too small";
  }
};

TEST_F(FarFromOrigin, ShowsOnlyDigitsThatTheDoublesCarry) {
  const Case cases[] = {
      {"UTM metres, a 500 m triangle",
       {"5000975.010", "500721.742", "5000832.709", "500292.240", "5000490.748", "500712.326"}},
      {"UTM metres with a zone-prefixed easting",
       {"5400123.789", "32500123.456", "5400410.002", "32500890.125", "5400987.5", "32500201.75"}},
      {"UTM metres, a triangle of decimetres",
       {"5000975.010", "500721.742", "5000975.110", "500721.762", "5000975.045", "500721.842"}},
      {"UTM metres, a triangle of two kilometres",
       {"5001975.010", "500721.742", "5000012.709", "501292.240", "5000490.748", "499312.326"}},
      {"state-plane feet",
       {"1234567.891", "6123456.789", "1234890.123", "6123999.456", "1235001.5", "6123100.25"}},
      {"a grid of 10^9 with millimetres",
       {"1000000123.456", "1000000789.012", "1000000456.789", "1000000321.654", "1000000987.654",
        "1000000555.111"}},
      {"a grid of 10^12, a radius under a metre",
       {"1000000000958.6", "479.6", "1000000000958.5", "479.0", "1000000000957.8", "480.0"}},
      {"a grid of 10^12 in both coordinates",
       {"1000000001958.25", "1000000000479.5", "1000000000958.5", "1000000001479.75",
        "1000000000457.8", "1000000000180.0"}},
  };
  for (const Case& c : cases) {
    ExpectOnlyRightDigits(c);
  }
}

}  // namespace
}  // namespace quorvel
