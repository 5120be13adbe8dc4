// The picture at the top of the README is what the program draws now, and the picture's drawing
// keeps every cell legible whatever font shows it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>

#include "screenshot/screen_svg.h"
#include "screenshot/screenshot_run.h"

namespace quorvel {
namespace {

namespace fs = std::filesystem;

std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

int Count(const std::string& text, const std::string& pattern) {
  const std::regex re(pattern);
  return static_cast<int>(
      std::distance(std::sregex_iterator(text.begin(), text.end(), re), std::sregex_iterator()));
}

TEST(ScreenshotTest, TheCommittedPictureIsWhatTheProgramDrawsNow) {
  const fs::path committed = fs::path(QUORVEL_SOURCE_DIR) / "docs" / "screenshot.svg";
  const std::string drawn = ScreenSvg(TakeScreenshot(QUORVEL_BINARY));
  if (ReadFile(committed) == drawn)
    return;
  const fs::path fresh = fs::temp_directory_path() / "quorvel-screenshot.svg";
  std::ofstream(fresh, std::ios::binary) << drawn;
  FAIL() << committed.string() << " is not what the program draws now (drawn into "
         << fresh.string() << "): run `make screenshot` and commit docs/screenshot.svg";
}

TEST(ScreenshotTest, BrailleCellsAreDrawnAsTheirDots) {
  // No dot, every dot, and dots 1 and 8 (top left, bottom right).
  const std::string svg = ScreenSvg({{"", {U"\u2800\u28FF\u2881"}}});
  EXPECT_EQ(Count(svg, "<circle "), 8 + 2);
  EXPECT_EQ(Count(svg, "<text x"), 0) << "no braille glyph is left to a font";
  // The third cell's two dots, at its top left and bottom right.
  EXPECT_NE(svg.find("<circle cx=\"38.5\" cy=\"46.5\""), std::string::npos) << svg;
  EXPECT_NE(svg.find("<circle cx=\"43.5\" cy=\"61.5\""), std::string::npos) << svg;
}

TEST(ScreenshotTest, TextRunsSpanTheirCellsExactlyAndShapesAreNotText) {
  const std::string svg =
      ScreenSvg({{"caption", {U"N1: 5<8 & \u2550\u2550 \u2192E \u25A0\u2666"}}});
  // "N1: 5<8 &" is one run of 9 cells from the first column, escaped.
  EXPECT_NE(
      svg.find("<text x=\"16\" y=\"58.4\" textLength=\"90\" lengthAdjust=\"spacingAndGlyphs\">"
               "N1: 5&lt;8 &amp;</text>"),
      std::string::npos)
      << svg;
  // The double lines, the arrow, the fill and the diamond are drawn; only "E" remains text.
  EXPECT_EQ(Count(svg, "class=\"line\""), 3);
  EXPECT_EQ(Count(svg, "class=\"ink\""), 2);
  EXPECT_NE(svg.find(">E</text>"), std::string::npos);
  EXPECT_EQ(svg.find("\u2550"), std::string::npos);
  EXPECT_EQ(svg.find("\u2192"), std::string::npos);
}

TEST(ScreenshotTest, FramesStandOneUnderTheOtherUnderTheirCaptions) {
  const std::string svg = ScreenSvg({{"first", {U"ab", U"cd"}}, {"second", {U"ef", U"gh"}}});
  EXPECT_NE(svg.find(">first</text>"), std::string::npos);
  EXPECT_LT(svg.find(">first</text>"), svg.find(">ab</text>"));
  EXPECT_LT(svg.find(">cd</text>"), svg.find(">second</text>"));
  EXPECT_NE(svg.find("width=\"52\" height=\""), std::string::npos) << svg;
}

}  // namespace
}  // namespace quorvel
