#pragma once

#include <chrono>
#include <cstdint>

namespace quorvel {

// How long the printer may keep a report waiting before it is a fault, unless a port is told
// otherwise.
inline constexpr std::chrono::seconds kPrinterTimeout{10};

// The raw link to the printer. Every operation throws Fault when the printer does not answer as
// it should; the printer channel decides when to open and what to send.
class PrinterPort {
 public:
  virtual ~PrinterPort() = default;
  // Opens the printer for writing.
  virtual void Open() = 0;
  // Hands one byte to the open printer. A device has it when this returns; a printing system's
  // queue is given the report's bytes together at its end.
  virtual void Send(std::uint8_t byte) = 0;
  // Marks the end of a whole report: a port that gathers the bytes of a report submits them here
  // as one job. A device has every byte already and has nothing to do.
  virtual void EndReport() {}
};

}  // namespace quorvel
