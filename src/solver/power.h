#pragma once

#include "numeric/extended.h"

namespace quorvel {

// x raised to the real power y, as an extended intermediate of the formula that uses it.
Extended Power(Extended x, Extended y);

}  // namespace quorvel
