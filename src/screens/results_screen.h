#pragma once

#include "screens/session.h"

namespace quorvel {

// The results screen after F10: the rounded centre and radius, or the line saying the points may
// be on one line; then one key: F7 prints, F3 changes the places (and asks for the screen again
// through redisplay), anything else closes it.
void ShowResults(Session& session);

}  // namespace quorvel
