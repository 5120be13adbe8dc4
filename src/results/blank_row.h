#pragma once

#include <string>

#include "console/console.h"

namespace quorvel {

// Blanks columns 1 to 79 of a row the way every screen of the program does: 79 blanks centred on
// it, so column 80 is never written.
inline void BlankScreenRow(Screen& screen, int row) {
  CenterText(screen, std::string(79, ' '), row);
}

}  // namespace quorvel
