#pragma once

#include <string>
#include <string_view>

#include "console/screen.h"

namespace quorvel {

// Writes text centred on a row as every text of the program's screens is: it starts at column
// 40 - length div 2; no line end.
void CenterText(Screen& screen, std::string_view text, int row);

// Blanks columns 1 to 79 of a row the way every screen of the program does: 79 blanks centred on
// it, so column 80 is never written.
inline void BlankScreenRow(Screen& screen, int row) {
  CenterText(screen, std::string(79, ' '), row);
}

}  // namespace quorvel
