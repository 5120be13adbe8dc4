#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>

#include "model/printer_port.h"
#include "printer/printer_choice.h"

namespace quorvel {

// A printer of the printing system (CUPS): a destination, the default destination, or an IPP
// printer by its address. The bytes of a report are gathered and submitted at its end as one
// text/plain job, so a failure never leaves half a report in the queue; the destination is
// looked up afresh for every report, so a scheduler that has come back is found again.
class CupsPrinterPort : public PrinterPort {
 public:
  CupsPrinterPort(PrinterChoice choice, std::chrono::milliseconds timeout,
                  std::function<void()> whileWaiting = {});

  // Nothing to open: no network is asked before a report is whole.
  void Open() override {}
  void Send(std::uint8_t byte) override { report_.push_back(static_cast<char>(byte)); }
  // Submits the gathered report as one job named "Quorvel Results".
  void EndReport() override;

 private:
  PrinterChoice choice_;
  std::chrono::milliseconds timeout_;
  std::function<void()> whileWaiting_;
  std::string report_;
};

}  // namespace quorvel
