#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "base/printer_port.h"
#include "printer/cups_library.h"
#include "printer/printer_choice.h"

namespace quorvel {

// A printer of the printing system (CUPS): a destination, the default destination, or an IPP
// printer by its address. The bytes of a report are gathered and submitted at its end as one
// text/plain job, so a failure never leaves half a report in the queue; the destination is
// looked up afresh for every report, so a scheduler that has come back is found again.
class CupsPrinterPort : public PrinterPort {
 public:
  // `library` is the printing system's library by its soname; tests name one that is not there.
  // `signalFd` is readable while a signal waits for whileWaiting: a wait inside libcups is cut
  // short for it.
  CupsPrinterPort(PrinterChoice choice, std::chrono::milliseconds timeout,
                  std::function<void()> whileWaiting = {}, std::string library = kCupsLibrary,
                  int signalFd = -1);

  // Nothing to open: no network is asked before a report is whole.
  void Open() override {}
  void Send(std::uint8_t byte) override { report_.push_back(static_cast<char>(byte)); }
  // Submits the gathered report as one job named "Quorvel Results".
  void EndReport() override;

 private:
  PrinterChoice choice_;
  std::chrono::milliseconds timeout_;
  std::function<void()> whileWaiting_;
  std::string library_;
  int signalFd_;
  std::shared_ptr<const CupsLibrary> cups_;  // loaded by the first report
  std::string report_;
};

}  // namespace quorvel
