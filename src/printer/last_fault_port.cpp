#include "printer/last_fault_port.h"

#include "base/noting_fault.h"

namespace quorvel {

void LastFaultPort::Open() {
  NotingFault(lastFault_, [this] { printer_.Open(); });
}

void LastFaultPort::Send(std::uint8_t byte) {
  NotingFault(lastFault_, [this, byte] { printer_.Send(byte); });
}

void LastFaultPort::EndReport() {
  NotingFault(lastFault_, [this] { printer_.EndReport(); });
}

}  // namespace quorvel
