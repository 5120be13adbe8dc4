#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "base/printer_port.h"

namespace quorvel {

// The report of the points (0, 0), (10, 0) and (0, 10) with the N/E labels and 4 places, printed
// on 9 March 2024 at 14:05:07: its 22 lines as the program sends them, each ended by CR LF.
inline const std::string kPrintedReport =
    "\r\n"
    "\r\n"
    "         03-09-2024\r\n"
    "         14:05:07\r\n"
    "\r\n"
    "         Quorvel Results\r\n"
    "\r\n"
    "         Input Data:\r\n"
    "\r\n"
    "         N1: 0                         E1: 0\r\n"
    "         N2: 10                        E2: 0\r\n"
    "         N3: 0                         E3: 10\r\n"
    "\r\n"
    "         Output Data:\r\n"
    "\r\n"
    "         Center of Circle Coordinates:\r\n"
    "         N4:  5                        E4:  5 \r\n"
    "\r\n"
    "         Radius of Circle:\r\n"
    "         R=  7.0711 \r\n"
    "\r\n"
    "         Output is rounded to 4 places.\r\n";

// Sends a report to the port as the printer channel does: Open, each byte by itself, then
// EndReport. A printer failure leaves as a Fault.
inline void SendReport(PrinterPort& port, std::string_view report = kPrintedReport) {
  port.Open();
  for (const char byte : report)
    port.Send(static_cast<std::uint8_t>(byte));
  port.EndReport();
}

}  // namespace quorvel
