#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

namespace quorvel {

// The one-line progress indicator of a long run on a terminal: the part of the input done and
// the rows per second, redrawn in place. It shows nothing in the first second, so short runs
// leave no trace, and is redrawn at most ten times a second.
class ProgressLine {
 public:
  using Duration = std::chrono::steady_clock::duration;

  // The bytes that bring the line up to date `elapsed` after the run began, with `fraction` of
  // the input (0 to 1) and `rows` lines done; empty when it is to stay as it is.
  std::string Update(Duration elapsed, double fraction, std::uint64_t rows);
  // The bytes that remove the line and leave the cursor where the line began; empty when
  // nothing is shown.
  std::string Clear();

 private:
  std::optional<Duration> lastDrawn_;
  std::size_t shownLength_ = 0;  // 0 when nothing is shown
};

// True when the progress line has a terminal of its own to be drawn on: the error stream is a
// terminal and the output is not that same terminal, where the line would be glued onto rows.
bool ProgressLineWanted(int outputFd, int errorFd);

}  // namespace quorvel
