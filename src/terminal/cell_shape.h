#pragma once

#include <optional>

namespace quorvel {

// The shape of the terminal's character cell, its height over its width on the screen, for the
// sketch to draw circles round: from the window's size in pixels where the kernel reports it
// (TIOCGWINSZ), else from the terminal's answer to the cell-size query, else 2, which most fonts
// come near.
class CellShape {
 public:
  static constexpr double kUsual = 2;

  // A cell's size in pixels from the window's, as the kernel reports it at the start and after
  // every resize; 0 where it reports none. Returns whether the shape changed.
  bool TakeWindow(double cellWidth, double cellHeight);
  // The terminal's answer to the cell-size query. Returns whether the shape changed.
  bool TakeAnswer(int cellWidth, int cellHeight);
  double Aspect() const;

 private:
  std::optional<double> window_;  // from the kernel's pixel size
  std::optional<double> answer_;  // from the terminal's answer
};

}  // namespace quorvel
