#pragma once

namespace quorvel {

class Screen;

// Where the screen is shown: a terminal, or nothing at all in headless tests.
class Display {
 public:
  virtual ~Display() = default;
  // Shows the grid as it is now. A terminal sends only the cells that changed.
  virtual void Present(const Screen& screen) = 0;
};

}  // namespace quorvel
