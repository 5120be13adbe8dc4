#pragma once

#include <cstdint>
#include <string_view>

#include "model/printer_port.h"

namespace quorvel {

// The program's one channel to the printer: opens the port at the first byte (and again after a
// failed open), keeps the print column, places items and ends lines with CR LF.
class PrinterChannel {
 public:
  static constexpr int kWidth = 80;

  explicit PrinterChannel(PrinterPort& port) : port_(port) {}

  void PrintText(std::string_view text);
  // FormatNumber of the value followed by one blank, as one item.
  void PrintNumber(double value);
  // Moves to 1-based print position n by sending blanks.
  void TabTo(int n);
  void EndLine();
  // Tells the printer that the report is whole, so that a queue can print it as one job.
  void EndReport();

  int column() const { return column_; }
  bool open() const { return open_; }

 private:
  void SendByte(std::uint8_t byte);

  PrinterPort& port_;
  bool open_ = false;
  int column_ = 0;
};

}  // namespace quorvel
