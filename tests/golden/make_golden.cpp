// Writes the golden files from the x87 itself: the triangles with what the program shows for
// them, the batch output for the same triangles, their curves' elements and the batch output
// with --curve. Run on x86-64 with the native extended type:
//   build/tests/quorvel_make_golden tests/golden/{triangles,batch,curve,batch_curve}.golden
// Every random number is drawn in a statement of its own.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <random>
#include <string>
#include <vector>

#include "golden/curve_case.h"
#include "golden/golden_case.h"

namespace quorvel::golden {
namespace {

constexpr int kLongestEntry = 18;

// The text of a value as a user types it: no 0 before the point, at most 18 characters.
std::string EntryText(double value, int decimals) {
  char text[64];
  std::snprintf(text, sizeof text, "%.*f", decimals, value);
  std::string entry = text;
  if (entry.starts_with("0.")) {
    entry.erase(0, 1);
  } else if (entry.starts_with("-0.")) {
    entry.erase(1, 1);
  }
  if (entry.size() > kLongestEntry) {
    entry.resize(kLongestEntry);
  }
  if (entry.ends_with(".")) {
    entry.pop_back();
  }
  return entry;
}

// The decimals a value of this size can show within an entry, at most `most`.
int DecimalsFor(double value, int most) {
  const int whole = std::fabs(value) < 1 ? 0 : static_cast<int>(std::log10(std::fabs(value))) + 1;
  const int room = kLongestEntry - whole - 2;  // the sign and the point
  return room < most ? (room < 0 ? 0 : room) : most;
}

class Generator {
 public:
  std::vector<Entries> Triangles() {
    WorkedExamples();
    for (int exponent = -3; exponent <= 12; ++exponent) {
      for (int i = 0; i < 100; ++i) {
        RandomTriangle(std::pow(10.0, exponent));
      }
    }
    for (int i = 0; i < 300; ++i) {
      SurveyTriangle(i % 3 == 0);
    }
    for (int i = 0; i < 200; ++i) {
      NearlyOnOneLine();
    }
    for (int i = 0; i < 200; ++i) {
      OnOneLineOrCoincident();
    }
    for (int i = 0; i < 100; ++i) {
      ExponentForms();
    }
    for (int i = 0; i < 50; ++i) {
      LongestEntries();
    }
    return triangles_;
  }

 private:
  double Uniform(double low, double high) {
    const std::uint64_t bits = random_() >> 11;
    return low + (high - low) * (static_cast<double>(bits) * 0x1p-53);
  }
  int Below(int n) {
    const std::uint64_t drawn = random_() % static_cast<std::uint64_t>(n);
    return static_cast<int>(drawn);
  }

  void Add(const Entries& entries) { triangles_.push_back(entries); }

  void WorkedExamples() {
    Add({"0", "0", "2", "0", "0", "2"});
    Add({"0", "0", "2", "2", "4", "0"});
    Add({"3", "7", "3", "1", "5", "1"});
    Add({"0", "0", "1", "1", "2", "2"});
    Add({"1", "0", "1", "5", "1", "9"});
    Add({"", "", "", "", "", ""});
    Add({"1", "1", "1", "1", "4", "5"});
    Add({"0", "0", "2", "2", "0", "0"});
    Add({"-1", "0", "1", "0", "0", "1"});
    Add({"-", ".", "-0", "12.", "007.50", "-.5"});
    Add({".25", "0", "-.25", "0", "0", ".25"});
    Add({"123456789.123456789", "0", "0", "1", "1", "0"});
    Add({"5000000.000", "500000.000", "5000100.000", "500000.000", "5000000.000", "500100.000"});
  }

  // Three points anywhere within a square of the size, at any decimals that fit.
  void RandomTriangle(double size) {
    Entries entries;
    const int decimals = Below(10);
    for (std::string& entry : entries) {
      const double value = Uniform(-size, size);
      entry = EntryText(value, DecimalsFor(value, decimals));
    }
    Add(entries);
  }

  // Northings and eastings far from the origin, to the millimetre, a few metres to a few
  // kilometres apart; some along a gently curving line, as a road's centre line is staked out.
  void SurveyTriangle(bool alongALine) {
    const double northing = Uniform(1e5, 9e6);
    const double easting = Uniform(1e5, 9e5);
    const double spread = std::pow(10.0, Uniform(0.5, 3.5));
    const double heading = Uniform(0, 6.283185307179586);
    const double bend = Uniform(-0.01, 0.01);
    Entries entries;
    for (int point = 0; point < 3; ++point) {
      double n = northing;
      double e = easting;
      if (alongALine) {
        const double along = spread * point;
        n += along * std::cos(heading + bend * point);
        e += along * std::sin(heading + bend * point);
      } else {
        const double dn = Uniform(-spread, spread);
        const double de = Uniform(-spread, spread);
        n += dn;
        e += de;
      }
      entries[static_cast<std::size_t>(2 * point)] = EntryText(n, 3);
      entries[static_cast<std::size_t>(2 * point + 1)] = EntryText(e, 3);
    }
    Add(entries);
  }

  // The third point a hair off the line through the first two.
  void NearlyOnOneLine() {
    const double size = std::pow(10.0, Below(12) - 2);
    const double a1 = Uniform(-size, size);
    const double b1 = Uniform(-size, size);
    const double da = Uniform(-size, size);
    const double db = Uniform(-size, size);
    const double t = Uniform(-3, 3);
    const double off = std::pow(10.0, -Below(9)) * size * 1e-6;
    const int decimals = Below(10);
    Add({EntryText(a1, DecimalsFor(a1, decimals)), EntryText(b1, DecimalsFor(b1, decimals)),
         EntryText(a1 + da, DecimalsFor(a1 + da, decimals)),
         EntryText(b1 + db, DecimalsFor(b1 + db, decimals)),
         EntryText(a1 + t * da - off * db, DecimalsFor(a1 + t * da, decimals)),
         EntryText(b1 + t * db + off * da, DecimalsFor(b1 + t * db, decimals))});
  }

  // Points evenly along a line, in decimals (often not on one line once in binary), points that
  // coincide, and points that share a coordinate.
  void OnOneLineOrCoincident() {
    const double size = std::pow(10.0, Below(14) - 3);
    const int decimals = Below(7);
    const double a = Uniform(-size, size);
    const double b = Uniform(-size, size);
    const double da = Uniform(-size, size);
    const double db = Uniform(-size, size);
    const std::string a1 = EntryText(a, DecimalsFor(a, decimals));
    const std::string b1 = EntryText(b, DecimalsFor(b, decimals));
    const std::string a2 = EntryText(a + da, DecimalsFor(a + da, decimals));
    const std::string b2 = EntryText(b + db, DecimalsFor(b + db, decimals));
    const std::string a3 = EntryText(a + 2 * da, DecimalsFor(a + 2 * da, decimals));
    const std::string b3 = EntryText(b + 2 * db, DecimalsFor(b + 2 * db, decimals));
    switch (Below(6)) {
      case 0:
        Add({a1, b1, a2, b2, a3, b3});
        break;
      case 1:
        Add({a1, b1, a1, b1, a3, b3});
        break;
      case 2:
        Add({a1, b1, a2, b2, a1, b1});
        break;
      case 3:
        Add({a1, b1, a2, b2, a2, b2});
        break;
      case 4:
        Add({a1, b1, a1, b2, a1, b3});
        break;
      default:
        Add({a1, b1, a2, b1, a3, b1});
        break;
    }
  }

  // Entries with an exponent, which the conversion of entry texts reads.
  void ExponentForms() {
    Entries entries;
    for (std::string& entry : entries) {
      const int digits = 1 + Below(8);
      const int exponent = Below(25) - 12;
      const int letter = Below(4);
      const double mantissa = Uniform(-10, 10);
      char text[48];
      std::snprintf(text, sizeof text, "%.*f%c%+d", digits, mantissa, "DEde"[letter], exponent);
      entry = text;
    }
    Add(entries);
  }

  // Eighteen characters, the most an entry holds: 17 or 18 significant digits.
  void LongestEntries() {
    Entries entries;
    for (std::string& entry : entries) {
      const int point = Below(19);
      std::string digits;
      for (int i = 0; i < 18; ++i) {
        const int digit = Below(10);
        digits += static_cast<char>('0' + digit);
      }
      if (point < 18) {
        digits.insert(static_cast<std::size_t>(point), ".");
        digits.resize(18);
      }
      entry = digits;
    }
    Add(entries);
  }

  std::mt19937_64 random_{19};
  std::vector<Entries> triangles_;
};

}  // namespace
}  // namespace quorvel::golden

int main(int argc, char** argv) {
  using namespace quorvel::golden;
#if defined(QUORVEL_EXTENDED_SOFT) || !defined(__x86_64__)
  std::cerr
      << "quorvel_make_golden: the golden files come from the x87: build natively on x86-64\n";
  return 1;
#endif
  if (argc != 5) {
    std::cerr << "usage: quorvel_make_golden TRIANGLES BATCH CURVE BATCH_CURVE\n";
    return 2;
  }
  Generator generator;
  const std::vector<Entries> triangles = generator.Triangles();
  std::ofstream lines(argv[1]);
  lines << "# Triangles and what the program shows for them, from an x87; written by "
           "tests/golden/make_golden.cpp.\n";
  for (const Entries& entries : triangles) {
    lines << TriangleLine(entries) << '\n';
  }
  std::ofstream batch(argv[2]);
  const std::string input = BatchInput(triangles);
  for (const std::int16_t places : kBatchPlaces) {
    batch << "# places=" << places << '\n' << BatchOutput(input, places);
  }
  std::ofstream curves(argv[3]);
  curves << "# The curves of the triangles and their elements, from an x87; written by "
            "tests/golden/make_golden.cpp.\n";
  for (const Entries& entries : triangles) {
    curves << CurveLine(entries) << '\n';
  }
  std::ofstream batchCurve(argv[4]);
  for (const std::int16_t places : kBatchPlaces) {
    batchCurve << "# places=" << places << '\n' << BatchOutput(input, places, true);
  }
  return lines && batch && curves && batchCurve ? 0 : 1;
}
