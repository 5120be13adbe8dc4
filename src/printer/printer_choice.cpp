#include "printer/printer_choice.h"

#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <string_view>

#include "printer/cups_printer_port.h"
#include "printer/path_printer_port.h"

namespace quorvel {

namespace {

// True when the setting begins with one of the schemes an IPP printer answers on, in any case.
bool HasIppScheme(std::string_view setting) {
  for (std::string_view scheme : {"ipp://", "ipps://", "http://", "https://"}) {
    if (setting.size() >= scheme.size() &&
        std::equal(scheme.begin(), scheme.end(), setting.begin(),
                   [](char a, char b) { return a == std::tolower(static_cast<unsigned char>(b)); }))
      return true;
  }
  return false;
}

// True for queue/instance: one slash with a name on either side. Queue names hold no slash, so
// anything else with one is a path.
bool IsQueueInstance(std::string_view setting) {
  const std::size_t slash = setting.find('/');
  return slash != 0 && slash + 1 < setting.size() &&
         setting.find('/', slash + 1) == std::string_view::npos;
}

}  // namespace

// A path must begin with / or . to be told from queue/instance; without a slash it is a queue.
PrinterChoice ChoiceOf(const std::string& setting) {
  using Kind = PrinterChoice::Kind;
  if (HasIppScheme(setting))
    return {Kind::kAddress, setting};
  if (setting.find('/') == std::string::npos)
    return {Kind::kDestination, setting};
  if (setting.front() != '.' && IsQueueInstance(setting))
    return {Kind::kDestination, setting};
  return {Kind::kPath, setting};
}

namespace {

// Where an address's user and password stand: from just after the scheme's "://" up to the @
// that ends them; nothing when the address carries neither. libcups takes them up to the first @
// when it comes before the first /, whatever else the password holds (# ? %); the last @ before
// that / is taken here, so that a password holding an @ of its own is hidden whole too. A
// password holding a / is no address libcups takes, which says so in a fault: the address is
// then shown up to its last @ hidden, unless what stands before the / is a host and port, as in
// a printer's address whose path holds an @, which libcups reads so.
struct UserInfo {
  std::size_t start = 0;
  std::size_t at = std::string::npos;
};

// True for host, host:port or [address]:port, with the port in digits.
bool IsHostAndPort(std::string_view authority) {
  std::size_t colon = std::string_view::npos;
  if (authority.starts_with('[')) {
    const std::size_t close = authority.find(']');
    if (close == std::string_view::npos)
      return false;
    if (close + 1 == authority.size())
      return true;
    if (authority[close + 1] != ':')
      return false;
    colon = close + 1;
  } else {
    colon = authority.find(':');
    if (colon == std::string_view::npos)
      return true;
  }
  const std::string_view port = authority.substr(colon + 1);
  return !port.empty() && std::all_of(port.begin(), port.end(), [](char c) {
    return std::isdigit(static_cast<unsigned char>(c)) != 0;
  });
}

UserInfo UserInfoOf(const std::string& address) {
  const std::size_t scheme = address.find("://");
  if (scheme == std::string::npos)
    return {};
  const std::size_t start = scheme + 3;
  const std::size_t slash = std::min(address.find('/', start), address.size());
  std::size_t at = slash == start ? std::string::npos : address.rfind('@', slash - 1);
  if (at == std::string::npos || at < start) {
    at = address.rfind('@');
    if (at == std::string::npos || at < slash ||
        IsHostAndPort(std::string_view(address).substr(start, slash - start)))
      return {};
  }
  return {start, at};
}

}  // namespace

std::string ChoiceLabel(const PrinterChoice& choice) {
  if (choice.kind == PrinterChoice::Kind::kDefault)
    return "(default)";
  std::string label = choice.value;
  if (choice.kind != PrinterChoice::Kind::kAddress)
    return label;
  const UserInfo user = UserInfoOf(label);
  if (user.at == std::string::npos)
    return label;
  const std::size_t colon = label.find(':', user.start);
  if (colon < user.at)
    label.replace(colon + 1, user.at - colon - 1, "***");
  return label;
}

PrinterChoice ChoosePrinter(const std::optional<std::string>& commandLine, const char* environment,
                            bool firstParallelPortPresent) {
  if (commandLine && !commandLine->empty())
    return ChoiceOf(*commandLine);
  if (environment != nullptr && *environment != '\0')
    return ChoiceOf(environment);
  if (firstParallelPortPresent)
    return {PrinterChoice::Kind::kPath, kFirstParallelPort};
  return {};
}

// stat follows links, as /dev/lp0 may be one.
bool IsCharacterDevice(const std::string& path) {
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0 && S_ISCHR(info.st_mode);
}

// A path goes to the port for a path; everything else to the printing system.
std::unique_ptr<PrinterPort> MakePrinterPort(const PrinterChoice& choice,
                                             std::chrono::milliseconds timeout,
                                             std::function<void()> whileWaiting, int signalFd) {
  if (choice.kind == PrinterChoice::Kind::kPath)
    return std::make_unique<PathPrinterPort>(choice.value, timeout, std::move(whileWaiting));
  return std::make_unique<CupsPrinterPort>(choice, timeout, std::move(whileWaiting), kCupsLibrary,
                                           signalFd);
}

std::string PrinterName(const PrinterChoice& choice) {
  return choice.kind == PrinterChoice::Kind::kDefault ? "the default destination"
                                                      : ChoiceLabel(choice);
}

}  // namespace quorvel
