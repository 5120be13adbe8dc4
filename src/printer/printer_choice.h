#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "base/printer_port.h"

namespace quorvel {

// Where the reports go, as the user's setting names it.
struct PrinterChoice {
  enum class Kind {
    kPath,         // a device or a file
    kDestination,  // a queue of the printing system, or queue/instance
    kAddress,      // a printer's IPP address, printed to directly
    kDefault,      // the printing system's default destination
  };
  Kind kind = Kind::kDefault;
  std::string value;  // the path, the destination or the address; empty for kDefault

  bool operator==(const PrinterChoice&) const = default;
};

// The first parallel port, used when nothing is set and it is there.
inline constexpr const char* kFirstParallelPort = "/dev/lp0";

// Reads one setting: an IPP address by its scheme, a path when it starts with / or . or holds
// more than queue/instance would, else a destination.
PrinterChoice ChoiceOf(const std::string& setting);

// The choice as the user is told of it: "(default)", or the setting, an address's password
// shown as *** ("ipp://alice:***@host/ipp/print") however odd its characters.
std::string ChoiceLabel(const PrinterChoice& choice);

// The command line's printer over QUORVEL_PRINTER (when set and not empty); with neither, the
// first parallel port when it is a character device, else the printing system's default.
PrinterChoice ChoosePrinter(const std::optional<std::string>& commandLine, const char* environment,
                            bool firstParallelPortPresent);

// The printer as the user knows it, for saying where a report went: the path, the destination,
// or the address as ChoiceLabel shows it, its password as ***.
std::string PrinterName(const PrinterChoice& choice);

// True when the path names a character device.
bool IsCharacterDevice(const std::string& path);

// The port for the choice. Nothing is opened and no network is asked until the first report.
// While the printer keeps the program waiting, whileWaiting is called at least every 0.1 s; it
// may throw to end the wait. `signalFd` is readable while a signal waits for it.
std::unique_ptr<PrinterPort> MakePrinterPort(const PrinterChoice& choice,
                                             std::chrono::milliseconds timeout,
                                             std::function<void()> whileWaiting, int signalFd = -1);

}  // namespace quorvel
