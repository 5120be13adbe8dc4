#pragma once

#include <string>
#include <utility>

#include "base/fault.h"

namespace quorvel {

// Runs the operation; a Fault on its way out leaves its message in `message` first. This is how
// the users of a printer keep the reason of its last failure, to tell the user what to put right.
template <typename Operation>
void NotingFault(std::string& message, Operation&& operation) {
  try {
    std::forward<Operation>(operation)();
  } catch (const Fault& fault) {
    message = fault.what();
    throw;
  }
}

}  // namespace quorvel
