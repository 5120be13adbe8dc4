#pragma once

#include <cstdint>
#include <string>

#include "base/printer_port.h"

namespace quorvel {

// Passes everything on to the printer and keeps the reason of the last fault it raised, so that
// the user can be told at the end of the run what to put right.
class LastFaultPort : public PrinterPort {
 public:
  explicit LastFaultPort(PrinterPort& printer) : printer_(printer) {}

  void Open() override;
  void Send(std::uint8_t byte) override;
  void EndReport() override;

  // The last fault's message; empty when the printer never failed.
  const std::string& lastFault() const { return lastFault_; }

 private:
  PrinterPort& printer_;
  std::string lastFault_;
};

}  // namespace quorvel
