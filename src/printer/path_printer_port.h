#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>

#include "base/printer_port.h"

namespace quorvel {

// A printer by its path, a device or a file: opened for appending, one write per byte, and a
// fault when the device fails or takes no byte within the timeout. A device stays open for the
// run; a regular file is opened again when its path has come to name another file, or none.
class PathPrinterPort : public PrinterPort {
 public:
  // While a slow printer keeps the program waiting, `whileWaiting` is called at least every
  // kWaitingCheck; it may throw to end the wait (the user asked the program to stop).
  static constexpr std::chrono::milliseconds kWaitingCheck{100};

  explicit PathPrinterPort(std::string path, std::chrono::milliseconds timeout = kPrinterTimeout,
                           std::function<void()> whileWaiting = {});
  ~PathPrinterPort() override;
  PathPrinterPort(const PathPrinterPort&) = delete;
  PathPrinterPort& operator=(const PathPrinterPort&) = delete;

  void Open() override;
  void Send(std::uint8_t byte) override;
  // The next byte first makes sure the open file is still the one the path names.
  void EndReport() override { checkPath_ = true; }

 private:
  // Closes a regular file whose path no longer names it, so that the next byte opens it anew.
  void LetGoOfAStaleFile();

  std::string path_;
  std::chrono::milliseconds timeout_;
  std::function<void()> whileWaiting_;
  int fd_ = -1;
  bool checkPath_ = false;
};

}  // namespace quorvel
