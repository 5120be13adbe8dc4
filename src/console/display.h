#pragma once

#include <functional>
#include <string>
#include <vector>

namespace quorvel {

class Screen;

// Draws a picture for the cells a terminal has beyond the screen, at the size there is room for:
// `height` rows of `width` cells, one code point each, every one a single column wide; ASCII
// alone when `unicode` is false. `cellAspect` is a cell's height over its width on the screen,
// as the terminal tells it, else 2.
using PanelPainter = std::function<std::vector<std::u32string>(int width, int height, bool unicode,
                                                               double cellAspect)>;

// Where the screen is shown: a terminal, or nothing at all in headless tests.
class Display {
 public:
  virtual ~Display() = default;
  // Shows the grid as it is now. A terminal sends only the cells that changed.
  virtual void Present(const Screen& screen) = 0;
  // Keeps the painter of the picture beside the screen, drawn with the next Present and again
  // whenever the terminal's size changes; an empty one leaves those cells blank. A display
  // without cells to spare has nothing to draw.
  virtual void PresentPanel(PanelPainter painter) { (void)painter; }
};

}  // namespace quorvel
