#pragma once

#include <string>
#include <vector>

#include "screenshot/screen_svg.h"

namespace quorvel {

// The terminal the picture is taken at: wide enough for the sketch beside the screen.
inline constexpr int kScreenshotRows = 40;
inline constexpr int kScreenshotCols = 130;

// Runs the program on a pseudo-terminal, types three points of a road curve and calculates:
// the entry screen with the points sketched, then the results with the circle. Throws when the
// program does not answer as it should.
std::vector<ScreenFrame> TakeScreenshot(const std::string& program);

}  // namespace quorvel
