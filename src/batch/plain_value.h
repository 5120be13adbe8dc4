#pragma once

#include <string_view>

namespace quorvel {

// The value ParseNumber gives for a plain number (see IsPlainNumber), by one exact division
// where its digits allow, which they do for the coordinates a survey gives.
double PlainValue(std::string_view plainNumber);

}  // namespace quorvel
