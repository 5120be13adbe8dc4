#include "printer/destination_lookup.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <cctype>
#include <chrono>
#include <cstdint>
#include <string>
#include <string_view>

#include "base/printable_text.h"

namespace quorvel {

namespace {

// How long libcups waits for more of an answer it reads itself.
constexpr std::chrono::milliseconds kLookupWait{100};
// What the answers of libcups' own lookup of a destination may come to together.
constexpr std::uint64_t kLookupLargest = 4 * kLargestAnswer;

// The program owns the terminal: asking the user there would scramble the screen, so without a
// password in the address the answer is no.
const char* GivePassword(const char*, http_t*, const char*, const char*, void* data) {
  auto* credentials = static_cast<DestinationLookup::Credentials*>(data);
  if (credentials == nullptr || credentials->password.empty() || credentials->given)
    return nullptr;
  credentials->given = true;
  return credentials->password.c_str();
}

// While libcups asks the scheduler in its own way, it is told the scheduler by the address the
// program's connection reached: for a destination that is not one of the scheduler's queues,
// libcups asks again on a connection of its own, and would look the name up again first, beyond
// the program's deadline, or try first an address of the name's where nobody answers. A
// scheduler that must be spoken to over TLS keeps its name, which the certificate is checked
// against.
class SchedulerByAddress {
 public:
  SchedulerByAddress(const CupsLibrary& cups, const IppServer& server, int socket) : cups_(cups) {
    if (server.addresses == nullptr || server.encryption == HTTP_ENCRYPTION_REQUIRED ||
        server.encryption == HTTP_ENCRYPTION_ALWAYS)
      return;
    sockaddr_storage peer{};
    socklen_t length = sizeof peer;
    if (::getpeername(socket, reinterpret_cast<sockaddr*>(&peer), &length) != 0)
      return;
    char text[INET6_ADDRSTRLEN] = "";
    std::string numeric;
    if (peer.ss_family == AF_INET &&
        ::inet_ntop(AF_INET, &reinterpret_cast<const sockaddr_in&>(peer).sin_addr, text,
                    sizeof text) != nullptr) {
      numeric = text;
    } else if (peer.ss_family == AF_INET6) {
      const auto& ipv6 = reinterpret_cast<const sockaddr_in6&>(peer);
      if (ipv6.sin6_scope_id == 0 && ::inet_ntop(AF_INET6, &ipv6.sin6_addr, text, sizeof text))
        numeric = std::string("[") + text + "]";
    }
    if (numeric.empty() || numeric == server.host)
      return;
    cups_.cupsSetServer((numeric + ":" + std::to_string(server.port)).c_str());
    set_ = true;
  }
  // libcups reads the setting afresh.
  ~SchedulerByAddress() {
    if (set_)
      cups_.cupsSetServer(nullptr);
  }
  SchedulerByAddress(const SchedulerByAddress&) = delete;
  SchedulerByAddress& operator=(const SchedulerByAddress&) = delete;

 private:
  const CupsLibrary& cups_;
  bool set_ = false;
};

}  // namespace

DestinationLookup::DestinationLookup(const CupsLibrary& cups, IppConnection& connection)
    : cups_(cups), connection_(connection) {
  cups_.cupsSetPasswordCB2(GivePassword, &credentials_);
}

DestinationLookup::~DestinationLookup() {
  if (chosen_ != nullptr)
    cups_.cupsFreeDests(1, chosen_);
  cups_.cupsSetPasswordCB2(GivePassword, nullptr);
  if (userSet_)
    cups_.cupsSetUser(nullptr);
}

IppTarget DestinationLookup::Find(const PrinterChoice& choice) {
  return choice.kind == PrinterChoice::Kind::kAddress ? FromAddress(choice.value)
                                                      : FromScheduler(choice);
}

// The user and password are kept for when the printer asks, and left out of the printer-uri
// every request carries.
IppTarget DestinationLookup::FromAddress(const std::string& address) {
  if (address.size() >= HTTP_MAX_URI)
    connection_.Fail("address too long");
  char scheme[32], userPass[HTTP_MAX_URI], host[HTTP_MAX_HOST], resource[HTTP_MAX_URI];
  int port = 0;
  if (cups_.httpSeparateURI(HTTP_URI_CODING_ALL, address.c_str(), scheme, sizeof scheme, userPass,
                            sizeof userPass, host, sizeof host, &port, resource,
                            sizeof resource) < HTTP_URI_STATUS_OK)
    connection_.Fail("not a printer address");
  if (std::string_view(host).size() + 1 >= sizeof host)
    connection_.Fail("address too long");
  std::string kind(scheme);
  for (char& c : kind)
    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  IppTarget target;
  target.server.host = host;
  target.server.port = port;
  target.server.encryption =
      kind == "ipps" || kind == "https" ? HTTP_ENCRYPTION_ALWAYS : HTTP_ENCRYPTION_IF_REQUESTED;
  target.server.noAnswer =
      "no printer answering at " + PrintableText(host) + ":" + std::to_string(port);
  char uri[HTTP_MAX_URI];
  if (cups_.httpAssembleURI(HTTP_URI_CODING_ALL, uri, sizeof uri, scheme, nullptr, host, port,
                            resource) < HTTP_URI_STATUS_OK)
    connection_.Fail("address too long");
  target.printerUri = uri;
  target.resource = resource;

  const std::string_view given(userPass);
  if (!given.empty()) {
    const std::size_t colon = given.find(':');
    if (colon != 0) {
      cups_.cupsSetUser(std::string(given.substr(0, colon)).c_str());
      userSet_ = true;
    }
    if (colon != std::string_view::npos)
      credentials_.password = given.substr(colon + 1);
  }
  connection_.SetNotFound("no such printer at the address");
  connection_.Connect(target.server);
  target.server = connection_.server();
  return target;
}

// By name, or the default from LPDEST, PRINTER, the lpoptions files or the scheduler, as lp
// chooses. The destination's own options (an instance's among them) go with the job, as lp
// sends them.
IppTarget DestinationLookup::FromScheduler(const PrinterChoice& choice) {
  IppTarget target;
  target.server.host = cups_.cupsServer();
  target.server.port = cups_.ippPort();
  target.server.encryption = cups_.cupsEncryption();
  const bool localSocket = target.server.host.starts_with("/");
  target.server.noAnswer = "no scheduler answering at " + PrintableText(target.server.host) +
                           (localSocket ? "" : ":" + std::to_string(target.server.port));
  target.server.hostRole = "scheduler's host name " + PrintableText(target.server.host);
  connection_.Connect(target.server);
  target.server = connection_.server();
  // The scheduler must be seen to answer, within bounds, before libcups asks it in its own way.
  connection_.Exchange(cups_.ippNewRequest(IPP_OP_CUPS_GET_DEFAULT), "/");

  std::string name, instance;
  if (choice.kind == PrinterChoice::Kind::kDestination) {
    const std::size_t slash = choice.value.find('/');
    name = choice.value.substr(0, slash);
    if (slash != std::string::npos)
      instance = choice.value.substr(slash + 1);
  }
  // libcups reads these answers itself, and takes a silence of its wait as their end: the wait
  // is made long enough for a scheduler across a network, and short enough for signals.
  // Nor does it bound their size: the few answers of a lookup are bounded together.
  connection_.SetLibraryWait(kLookupWait);
  connection_.LimitReading(kLookupLargest);
  chosen_ = connection_.ByLibrary([&] {
    const SchedulerByAddress byAddress(cups_, target.server, cups_.httpGetFd(connection_.http()));
    return cups_.cupsGetNamedDest(connection_.http(), name.empty() ? nullptr : name.c_str(),
                                  instance.empty() ? nullptr : instance.c_str());
  });
  connection_.LimitReading(0);
  connection_.SetLibraryWait(IppConnection::kLibraryWait);
  connection_.AfterWait();
  if (chosen_ == nullptr) {
    const int status = cups_.cupsLastError();
    if (status >= IPP_STATUS_REDIRECTION_OTHER_SITE && status != IPP_STATUS_ERROR_NOT_FOUND)
      connection_.Fail("connection broken");
    connection_.Fail(name.empty() ? "no default destination" : "no such destination");
  }
  std::string label = chosen_->name;
  if (chosen_->instance != nullptr)
    label += std::string("/") + chosen_->instance;
  connection_.SetLabel(label);

  char uri[HTTP_MAX_URI];
  target.resource = std::string("/printers/") + chosen_->name;
  if (cups_.httpAssembleURI(HTTP_URI_CODING_ALL, uri, sizeof uri, "ipp", nullptr, "localhost",
                            cups_.ippPort(), target.resource.c_str()) < HTTP_URI_STATUS_OK)
    connection_.Fail("address too long");
  target.printerUri = uri;
  return target;
}

}  // namespace quorvel
