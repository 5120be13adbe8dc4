#pragma once

#include "app/session.h"

namespace quorvel {

// F10: solves for the circle, then shows the results screen until the user leaves it.
void Calculate(Session& session);

}  // namespace quorvel
