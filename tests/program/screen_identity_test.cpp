// The batch's results beside the results screen's: random triangles typed into the headless
// program and read off its screen, and the same texts through the built program's batch mode.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "batch/batch_process.h"
#include "numeric/plain_number.h"
#include "program/program_session.h"
#include "support/keys.h"

namespace quorvel {
namespace {

using Texts = std::array<std::string, 6>;

constexpr int kTrianglesPerPlaces = 150;

// A decimal text of x with the given places, as a user might type it: now and then with a zero
// before the point or with trailing zeros, never longer than a field.
std::string TextOf(double x, int places, std::mt19937_64& random) {
  for (;; --places) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.*f", places, x);
    std::string text = buffer;
    std::uniform_int_distribution<int> style(0, 3);
    if (style(random) == 0 && text.find('.') != std::string::npos) {
      while (text.back() == '0')
        text.pop_back();  // "12." stays
    } else if (style(random) == 0) {
      const std::size_t zero = text[0] == '-' ? 1 : 0;
      if (text.compare(zero, 2, "0.") == 0)
        text.erase(zero, 1);  // ".5", "-.5"
    }
    if (IsPlainNumber(text))
      return text;
  }
}

// Six texts of one of several kinds of triangle: survey coordinates, small ones, ones that
// share a coordinate (another equation pair, or none), points nearly or exactly on one line
// (huge circles in the exponent form, or none), and long texts of 16 to 18 digits.
Texts RandomTriangle(std::mt19937_64& random) {
  std::uniform_real_distribution<double> survey(-999'999, 999'999);
  std::uniform_real_distribution<double> small(-10, 10);
  std::uniform_int_distribution<int> places(0, 4);
  std::uniform_int_distribution<int> kind(0, 5);
  std::array<double, 6> v{};
  int decimals = places(random);
  switch (kind(random)) {
    case 0:
    case 1:
      for (double& x : v)
        x = survey(random);
      break;
    case 2:
      decimals = 6;
      for (double& x : v)
        x = small(random);
      break;
    case 3:  // a shared coordinate: a1 = a2, b1 = b3, b2 = b3 or all first coordinates
      for (double& x : v)
        x = std::round(small(random) * 100) / 100;
      decimals = 2;
      switch (kind(random) % 4) {
        case 0:
          v[2] = v[0];
          break;
        case 1:
          v[5] = v[1];
          break;
        case 2:
          v[5] = v[3];
          break;
        default:
          v[2] = v[4] = v[0];
          break;
      }
      break;
    case 4: {  // on a line through point 1, the third point a hair off it or not at all
      for (int i = 0; i < 4; ++i)
        v[i] = std::round(survey(random));
      v[4] = 2 * v[2] - v[0];
      v[5] = 2 * v[3] - v[1] + (kind(random) % 2 == 0 ? 0 : 1e-6);
      decimals = 6;
      break;
    }
    default:
      for (double& x : v)
        x = survey(random) / 1000;
      decimals = 12;
      break;
  }
  Texts texts;
  for (int i = 0; i < 6; ++i)
    texts[i] = TextOf(v[i], decimals, random);
  return texts;
}

// The number shown from column col on: its sign column (a blank or "-") and what follows up
// to the next blank, with the exponent letter written E as in the batch's output.
std::string NumberShownAt(const Screen& screen, int row, int col) {
  std::string text;
  if (screen.At(row, col) == '-')
    text += '-';
  for (int c = col + 1; c <= Screen::kCols && screen.At(row, c) != ' '; ++c)
    text += static_cast<char>(screen.At(row, c) == 'D' ? 'E' : screen.At(row, c));
  return text;
}

// What the results screen shows after typing the texts, F10 and F3 with the places: the centre
// and the radius, or three empty texts beside the error line.
std::array<std::string, 3> ScreenResults(const Texts& texts, int places) {
  ProgramSession run;
  for (int field = 0; field < 6; ++field)
    run.keyboard.Type(texts[field]).Press(field < 5 ? Key::Enter() : Key::F(10));
  std::array<std::string, 3> shown;
  run.keyboard.Press({Key::F(3), Key::Char(static_cast<char>('0' + places)), Key::Enter()})
      .Check([&] {
        const Screen& screen = run.Shown();
        const bool error = screen.At(18, 16) == 'E';  // "Error in entries, ..."
        if (!error) {
          shown = {NumberShownAt(screen, 14, 19), NumberShownAt(screen, 14, 49),
                   NumberShownAt(screen, 16, 24)};
        }
        // The places the results were rounded to, lest a wrong screen pass for a right one.
        EXPECT_EQ(screen.At(error ? 18 : 23, error ? 16 : 46),
                  error ? 'E' : static_cast<unsigned char>('0' + places));
      })
      .Press(Key::Esc());
  run.Run();
  return shown;
}

TEST(BatchBesideTheScreen, GivesTheResultsScreensTextsForRandomTrianglesAtEveryPlaces) {
  std::mt19937_64 random(1994);
  ScratchDirectory directory;
  int circles = 0;
  int exponentForms = 0;
  for (int places = 0; places <= 9; ++places) {
    std::vector<Texts> triangles;
    std::string input;
    for (int i = 0; i < kTrianglesPerPlaces; ++i) {
      triangles.push_back(RandomTriangle(random));
      for (int field = 0; field < 6; ++field)
        input += triangles.back()[field] + (field < 5 ? "," : "\n");
    }
    const BatchProcess batch = RunQuorvel(
        {"--batch", "--places=" + std::to_string(places), directory.Write("triangles.csv", input)});
    std::vector<std::string> lines;
    for (std::size_t start = 0, end; (end = batch.output.find('\n', start)) != std::string::npos;
         start = end + 1)
      lines.push_back(batch.output.substr(start, end - start));
    ASSERT_EQ(lines.size(), triangles.size() + 1);  // and the header
    for (std::size_t i = 0; i < triangles.size(); ++i) {
      const Texts& texts = triangles[i];
      SCOPED_TRACE(lines[i + 1] + " at " + std::to_string(places) + " places");
      const std::vector<std::string> fields = CommaFields(lines[i + 1]);
      ASSERT_EQ(fields.size(), 10u);
      for (int field = 0; field < 6; ++field)
        EXPECT_EQ(fields[field], texts[field]);
      const std::array<std::string, 3> shown = ScreenResults(texts, places);
      EXPECT_EQ(fields[6], shown[0]);
      EXPECT_EQ(fields[7], shown[1]);
      EXPECT_EQ(fields[8], shown[2]);
      // The error column says why exactly when the screen shows no circle.
      EXPECT_EQ(fields[9].empty(), !shown[0].empty());
      circles += shown[0].empty() ? 0 : 1;
      exponentForms += shown[2].find('E') != std::string::npos ? 1 : 0;
    }
  }
  // The triangles reach every outcome: circles, huge ones and none.
  EXPECT_GT(circles, 10 * kTrianglesPerPlaces * 3 / 4);
  EXPECT_LT(circles, 10 * kTrianglesPerPlaces);
  EXPECT_GT(exponentForms, 0);
}

}  // namespace
}  // namespace quorvel
