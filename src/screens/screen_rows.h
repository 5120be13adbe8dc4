#pragma once

#include <cstdint>

#include "console/screen.h"

namespace quorvel {

// Blanks columns 1 to 79 of the four result rows, topRow + 6, + 8, + 10 and + 12.
void ClearResultRows(Screen& screen, std::int16_t topRow);

}  // namespace quorvel
