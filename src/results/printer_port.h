#pragma once

#include <cstdint>

namespace quorvel {

// The raw link to the printer. Both operations throw Fault when the printer does not answer
// as it should; the printer channel decides when to open and what to send.
class PrinterPort {
 public:
  virtual ~PrinterPort() = default;
  // Opens the printer for writing.
  virtual void Open() = 0;
  // Hands one byte to the open printer; it has reached the device when this returns.
  virtual void Send(std::uint8_t byte) = 0;
};

}  // namespace quorvel
