#include "printer/last_fault_port.h"

#include "numeric/fault.h"

namespace quorvel {

void LastFaultPort::Open() {
  try {
    printer_.Open();
  } catch (const Fault& fault) {
    lastFault_ = fault.what();
    throw;
  }
}

void LastFaultPort::Send(std::uint8_t byte) {
  try {
    printer_.Send(byte);
  } catch (const Fault& fault) {
    lastFault_ = fault.what();
    throw;
  }
}

void LastFaultPort::EndReport() {
  try {
    printer_.EndReport();
  } catch (const Fault& fault) {
    lastFault_ = fault.what();
    throw;
  }
}

}  // namespace quorvel
