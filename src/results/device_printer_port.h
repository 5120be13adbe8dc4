#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>

#include "results/printer_port.h"

namespace quorvel {

// The printer's path: QUORVEL_PRINTER when it is set and not empty, else the first parallel
// port, /dev/lp0.
std::string PrinterPath();

// A printer reached through a device or a file: opened for appending, one write per byte, and a
// fault when the device fails or takes no byte within the timeout.
class DevicePrinterPort : public PrinterPort {
 public:
  // While a slow printer keeps the program waiting, `whileWaiting` is called at least every
  // kWaitingCheck; it may throw to end the wait (the user asked the program to stop).
  static constexpr std::chrono::milliseconds kWaitingCheck{100};

  explicit DevicePrinterPort(std::string path,
                             std::chrono::milliseconds timeout = std::chrono::seconds(10),
                             std::function<void()> whileWaiting = {});
  ~DevicePrinterPort() override;
  DevicePrinterPort(const DevicePrinterPort&) = delete;
  DevicePrinterPort& operator=(const DevicePrinterPort&) = delete;

  void Open() override;
  void Send(std::uint8_t byte) override;

 private:
  std::string path_;
  std::chrono::milliseconds timeout_;
  std::function<void()> whileWaiting_;
  int fd_ = -1;
};

}  // namespace quorvel
