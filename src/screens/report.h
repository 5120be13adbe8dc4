#pragma once

#include "screens/session.h"

namespace quorvel {

// Prints the 22-line report of the last calculation: date, time, the entries as typed, the
// rounded centre and radius and the places used. A printer failure leaves it as a Fault.
void PrintReport(Session& session);

}  // namespace quorvel
