#include "printer/last_fault_port.h"

#include "base/fault.h"

namespace quorvel {

template <typename Operation>
void LastFaultPort::Remembering(Operation operation) {
  try {
    operation();
  } catch (const Fault& fault) {
    lastFault_ = fault.what();
    throw;
  }
}

void LastFaultPort::Open() {
  Remembering([this] { printer_.Open(); });
}

void LastFaultPort::Send(std::uint8_t byte) {
  Remembering([this, byte] { printer_.Send(byte); });
}

void LastFaultPort::EndReport() {
  Remembering([this] { printer_.EndReport(); });
}

}  // namespace quorvel
