/*
 * Turns a run's elapsed time and counts into the bytes that redraw or erase one terminal line, and
 * decides from two descriptors whether to draw it. The caller must output each returned string, or
 * shownLength_ no longer matches the terminal.
 */
#include "batch/progress_line.h"

#include <algorithm>
#include <cmath>

#include <sys/stat.h>
#include <unistd.h>

namespace quorvel {

namespace {

constexpr std::chrono::seconds kQuietStart{1};
constexpr std::chrono::milliseconds kRedrawInterval{100};

}  // namespace

std::string ProgressLine::Update(Duration elapsed, double fraction, std::uint64_t rows) {
  if (elapsed < kQuietStart)
    return {};
  if (lastDrawn_ && elapsed - *lastDrawn_ < kRedrawInterval)
    return {};
  lastDrawn_ = elapsed;
  const int percent = static_cast<int>(std::clamp(fraction, 0.0, 1.0) * 100);
  const double seconds = std::chrono::duration<double>(elapsed).count();
  const auto perSecond =
      static_cast<std::uint64_t>(std::llround(static_cast<double>(rows) / seconds));
  std::string text =
      "quorvel: " + std::to_string(percent) + "%, " + std::to_string(perSecond) + " rows/s";
  // Blanks over the end of a longer line drawn before.
  const std::size_t length = text.size();
  if (length < shownLength_)
    text.append(shownLength_ - length, ' ');
  // The length without the padding: after 30 characters and then 28, two blanks have wiped the old
  // tail, so the next line need cover only 28.
  shownLength_ = length;
  return "\r" + text;
}

std::string ProgressLine::Clear() {
  if (shownLength_ == 0)
    return {};
  std::string text = "\r" + std::string(shownLength_, ' ') + "\r";
  shownLength_ = 0;
  return text;
}

bool ProgressLineWanted(int outputFd, int errorFd) {
  if (::isatty(errorFd) != 1)
    return false;
  if (::isatty(outputFd) != 1)
    return true;
  struct stat output {};
  struct stat errors {};
  if (::fstat(outputFd, &output) != 0 || ::fstat(errorFd, &errors) != 0)
    return false;
  // Compares the device numbers of the terminals themselves; st_dev would tell only which file
  // system holds their nodes.
  return output.st_rdev != errors.st_rdev;
}

}  // namespace quorvel
