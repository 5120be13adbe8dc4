#include "support/recording_printer_port.h"

#include <gtest/gtest.h>

#include "base/fault.h"

namespace quorvel {

// Opens, unless told to fail at the open.
void RecordingPrinterPort::Open() {
  ++openAttempts_;
  if (failure_ == Failure::kOpen)
    throw Fault("test printer: not present");
  ++opens_;
  isOpen_ = true;
}

// Takes the byte, unless this byte is one that was told to fail.
void RecordingPrinterPort::Send(std::uint8_t byte) {
  ++sendAttempts_;
  // A channel that sends before opening would lose every byte on a real printer.
  if (!isOpen_)
    ADD_FAILURE() << "byte " << int{byte} << " sent to a printer that was never opened";
  const bool fails = (failure_ == Failure::kOneByte && sendAttempts_ == failAtSend_) ||
                     (failure_ == Failure::kFromByte && sendAttempts_ >= failAtSend_);
  if (fails)
    throw Fault("test printer: off line");
  bytes_.push_back(static_cast<char>(byte));
}

// Counts the end, unless told to fail here.
void RecordingPrinterPort::EndReport() {
  ++reportEnds_;
  if (!isOpen_)
    ADD_FAILURE() << "a report ended on a printer that was never opened";
  if (failAtReportEnd_) {
    failAtReportEnd_ = false;
    throw Fault("test printer: job refused");
  }
}

// Makes the next report end fail.
void RecordingPrinterPort::FailAtReportEnd() {
  failAtReportEnd_ = true;
}

// Makes every open fail from now on.
void RecordingPrinterPort::FailAtOpen() {
  failure_ = Failure::kOpen;
}

// Makes the n-th byte from now on fail once.
void RecordingPrinterPort::FailAtByte(int n) {
  failure_ = Failure::kOneByte;
  failAtSend_ = sendAttempts_ + n;
}

// Makes the n-th byte from now on and all after it fail.
void RecordingPrinterPort::FailFromByte(int n) {
  failure_ = Failure::kFromByte;
  failAtSend_ = sendAttempts_ + n;
}

// Clears any failure that was asked for.
void RecordingPrinterPort::Recover() {
  failure_ = Failure::kNone;
}

}  // namespace quorvel
