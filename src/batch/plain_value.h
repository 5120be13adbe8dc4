#pragma once

#include <string_view>

#include "numeric/plain_number.h"

namespace quorvel {

// The value ParseNumber gives for a plain number, from the digits ReadPlainDigits found in it: by
// one exact division where the digits allow, which they do for the coordinates a survey gives.
double PlainValue(std::string_view plainNumber, const PlainDigits& digits);

}  // namespace quorvel
