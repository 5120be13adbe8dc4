// Writes docs/screenshot.svg (or the file named) from the screens of the program this build made:
// make screenshot.
#include <exception>
#include <fstream>
#include <iostream>

#include "screenshot/screen_svg.h"
#include "screenshot/screenshot_run.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: quorvel_screenshot FILE.svg\n";
    return 2;
  }
  try {
    const std::string svg = quorvel::ScreenSvg(quorvel::TakeScreenshot(QUORVEL_BINARY));
    std::ofstream out(argv[1], std::ios::binary);
    out << svg;
    if (!out.flush()) {
      std::cerr << "quorvel_screenshot: cannot write " << argv[1] << "\n";
      return 1;
    }
  } catch (const std::exception& e) {
    std::cerr << "quorvel_screenshot: " << e.what() << "\n";
    return 1;
  }
  std::cout << "wrote " << argv[1] << "\n";
  return 0;
}
