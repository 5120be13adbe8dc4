#pragma once

#include <cstdint>
#include <string>

#include "base/printer_port.h"

namespace quorvel {

// A printer that keeps every byte it took, counts its opens and fails on demand the way a real
// printer does: not there at the open, or going off line at a given byte.
class RecordingPrinterPort : public PrinterPort {
 public:
  void Open() override;
  void Send(std::uint8_t byte) override;
  void EndReport() override;

  // Every byte the printer took, in order.
  const std::string& bytes() const { return bytes_; }
  // Open calls, failed ones included.
  int openAttempts() const { return openAttempts_; }
  // Open calls that succeeded.
  int opens() const { return opens_; }
  // Send calls, failed ones included.
  int sendAttempts() const { return sendAttempts_; }
  // EndReport calls, failed ones included.
  int reportEnds() const { return reportEnds_; }

  // Every Open from now on throws Fault until Recover.
  void FailAtOpen();
  // The n-th byte sent from now on (1-based) throws Fault and is not taken; later bytes are.
  void FailAtByte(int n);
  // The n-th byte sent from now on and every byte after it throw Fault until Recover.
  void FailFromByte(int n);
  // The next EndReport throws Fault, as a queue that refuses the job.
  void FailAtReportEnd();
  // Back to a printer that takes everything.
  void Recover();
  // Forgets the bytes taken so far (the counters stay).
  void ClearBytes() { bytes_.clear(); }

 private:
  enum class Failure { kNone, kOpen, kOneByte, kFromByte };

  std::string bytes_;
  int openAttempts_ = 0;
  int opens_ = 0;
  int sendAttempts_ = 0;
  int reportEnds_ = 0;
  bool failAtReportEnd_ = false;
  bool isOpen_ = false;
  Failure failure_ = Failure::kNone;
  int failAtSend_ = 0;  // the value of sendAttempts_ at which the failure begins
};

}  // namespace quorvel
