#pragma once

#include <cstdint>
#include <string>

#include "screens/session.h"

namespace quorvel {

// "Output is rounded to 4 places." for places 4.
std::string PrecisionLine(std::int16_t places);

// Reads a new number of decimal places from a one-character field into places.
void AskPrecision(Session& session);

}  // namespace quorvel
