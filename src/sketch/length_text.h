#pragma once

#include <string>

namespace quorvel {

// A positive length to three significant digits, in the entries' own unit (which the program
// does not know): plainly written from 0.000001 to below 10000000000, else as 1.5e12 or 2e-9.
std::string LengthText(double length);

// The round length, 1, 2 or 5 times a power of ten, that is the longest not above `longest`.
double RoundLengthBelow(double longest);

}  // namespace quorvel
