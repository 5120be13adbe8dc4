// The batch's curve columns beside the panel's elements: triangles typed into the headless
// program, the elements read off the panel after F10 at each places, and the same triangles
// through the built program's batch mode with --curve.
#include <gtest/gtest.h>

#include <array>
#include <regex>
#include <string>
#include <vector>

#include "batch/batch_process.h"
#include "program/program_session.h"
#include "support/keys.h"

namespace quorvel {
namespace {

using Texts = std::array<std::string, 6>;

// A quarter circle each way, half and three quarters of a circle, a gentle road curve at UTM
// magnitudes, almost a full turn, a huge circle through points nearly on one line, along its
// short arc and along the long one (whose length takes the exponent form), and points on one
// line (no curve).
const Texts kTriangles[] = {
    {"100", "0", "80", "60", "0", "100"},
    {"0", "100", "60", "80", "100", "0"},
    {"3", "7", "3", "1", "5", "1"},
    {"0", "0", "2", "0", "0", "2"},
    {"5009939.610", "498902.657", "5009999.985", "500017.453", "5009939.610", "501097.343"},
    {"0", "1", "1", "0", "-.001", "1"},
    {"0", "0", "100000", "100000", "200000", "200000.0000001"},
    {"0", "0", "200000", "200000.0000001", "100000", "100000"},
    {"0", "0", "1", "1", "2", "2"},
};

// The panel after typing the texts (as X and Y after F6 when asked), F10, and F3 with the places.
std::vector<std::string> PanelAfter(const Texts& texts, bool xy, int places) {
  ProgramSession run;
  if (xy)
    run.keyboard.Press(Key::F(6));
  for (int field = 0; field < 6; ++field)
    run.keyboard.Type(texts[field]).Press(field < 5 ? Key::Enter() : Key::F(10));
  std::vector<std::string> panel;
  run.keyboard.Press({Key::F(3), Key::Char(static_cast<char>('0' + places)), Key::Enter()})
      .Check([&] { panel = run.display.Panel(100, 60); })
      .Press(Key::Esc());
  run.Run();
  return panel;
}

std::string Escaped(const std::string& text) {
  std::string escaped;
  for (char c : text) {
    if (std::string_view(".+*?()[]{}|^$\\").find(c) != std::string_view::npos)
      escaped += '\\';
    escaped += c;
  }
  return escaped;
}

// Whether a row of the panel holds the label, then blanks, then the text, on its own.
bool Shows(const std::vector<std::string>& panel, const std::string& label,
           const std::string& text) {
  const std::regex pattern("(^| )" + Escaped(label) + " +" + Escaped(text) + "( |$)");
  for (const std::string& row : panel) {
    if (std::regex_search(row, pattern))
      return true;
  }
  return false;
}

// Whether a row of the panel holds the label with something after it.
bool HasLabel(const std::vector<std::string>& panel, const std::string& label) {
  const std::regex pattern("(^| )" + Escaped(label) + " +[^ ]");
  for (const std::string& row : panel) {
    if (std::regex_search(row, pattern))
      return true;
  }
  return false;
}

// The batch's number as the panel shows it: the exponent letter D.
std::string OnThePanel(std::string text) {
  for (char& c : text)
    c = c == 'E' ? 'D' : c;
  return text;
}

TEST(CurveBesideThePanel, TheBatchGivesThePanelsElementsAtEveryPlacesWithEitherLabels) {
  ScratchDirectory directory;
  std::string input;
  for (const Texts& texts : kTriangles) {
    for (int field = 0; field < 6; ++field)
      input += texts[field] + (field < 5 ? "," : "\n");
  }
  const std::string file = directory.Write("curves.csv", input);
  const std::string degrees = "\xC2\xB0";
  int curves = 0;
  for (const bool xy : {false, true}) {
    for (int places = 0; places <= 9; ++places) {
      std::vector<std::string> args = {"--batch", "--curve", "--places=" + std::to_string(places),
                                       file};
      if (xy)
        args.push_back("--xy");
      const BatchProcess batch = RunQuorvel(args);
      std::vector<std::string> lines;
      for (std::size_t start = 0, end; (end = batch.output.find('\n', start)) != std::string::npos;
           start = end + 1)
        lines.push_back(batch.output.substr(start, end - start));
      ASSERT_EQ(lines.size(), std::size(kTriangles) + 1);
      for (std::size_t i = 0; i < std::size(kTriangles); ++i) {
        SCOPED_TRACE(lines[i + 1] + (xy ? " with X/Y" : ""));
        const std::vector<std::string> f = CommaFields(lines[i + 1]);
        ASSERT_EQ(f.size(), 18u);
        const std::vector<std::string> panel = PanelAfter(kTriangles[i], xy, places);
        ASSERT_FALSE(panel.empty());
        if (f[9].empty()) {
          EXPECT_FALSE(HasLabel(panel, "L")) << "no elements without a curve";
          EXPECT_FALSE(HasLabel(panel, "turn"));
          continue;
        }
        ++curves;
        EXPECT_TRUE(Shows(panel, "\xCE\x94", OnThePanel(f[9]) + degrees));
        EXPECT_TRUE(Shows(panel, "L", OnThePanel(f[10])));
        EXPECT_TRUE(Shows(panel, "LC", OnThePanel(f[11])));
        if (f[12].empty()) {
          EXPECT_FALSE(HasLabel(panel, "T")) << "no tangent length";
          EXPECT_TRUE(f[13].empty());
        } else {
          EXPECT_TRUE(Shows(panel, "T", OnThePanel(f[12])));
          EXPECT_TRUE(Shows(panel, "E", OnThePanel(f[13])));
        }
        EXPECT_TRUE(Shows(panel, "M", OnThePanel(f[14])));
        EXPECT_TRUE(Shows(panel, "turn", f[15]));
        EXPECT_TRUE(Shows(panel, xy ? "chord" : "az", OnThePanel(f[16]) + degrees));
      }
    }
  }
  EXPECT_EQ(curves, 2 * 10 * 8);
}

}  // namespace
}  // namespace quorvel
