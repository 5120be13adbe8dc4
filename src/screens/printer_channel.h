#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

#include "base/printer_port.h"

namespace quorvel {

// The program's one channel to the printer: opens the port at the first byte (and again after a
// failed open), keeps the print column, places items and ends lines with CR LF.
class PrinterChannel {
 public:
  static constexpr int kWidth = 80;

  // `name` is the printer as the user knows it, for the outcome of a report.
  explicit PrinterChannel(PrinterPort& port, std::string name = {})
      : port_(port), name_(std::move(name)) {}

  // Sends a text item, first ending the line when the item would not fit on what is left of it.
  void PrintText(std::string_view text);
  // Moves to 1-based print position n by sending blanks, on a new line when the head is already
  // past it.
  void TabTo(int n);
  // Ends the line with CR LF.
  void EndLine();
  // Tells the printer that the report is whole, so that a queue can print it as one job; a port
  // may still fail in submitting it.
  void EndReport();

  // How the last report ended: "printed on NAME", the reason of the fault that stopped it, or
  // empty before the first. Printable text: the name is escaped here, and a fault's reason was
  // made printable where it was worded, so it is shown as it is.
  const std::string& outcome() const { return outcome_; }

 private:
  void SendByte(std::uint8_t byte);

  PrinterPort& port_;
  std::string name_;
  std::string outcome_;
  bool open_ = false;
  int column_ = 0;
};

}  // namespace quorvel
