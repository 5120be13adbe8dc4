#include "printer/ipp_connection.h"

#include <arpa/inet.h>
#include <poll.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>

#include "base/fault.h"
#include "base/milliseconds_left.h"
#include "base/printable_text.h"
#include "printer/host_lookup.h"
#include "printer/timeout_text.h"

namespace quorvel {

namespace {

using Clock = IppConnection::Clock;

// How often the user's signals are looked at while data keeps coming.
constexpr std::chrono::milliseconds kLookEvery{10};

// A connection is tried in attempts of this long at most, the user's signals looked at between.
constexpr std::chrono::milliseconds kConnectSlice{100};

// No answer has this many header lines, interim answers ("100 Continue") included; libcups reads a
// line into 32 KiB at most, so the fields it keeps stay within a few MiB.
constexpr int kMostHeaderLines = 64;

// The nodes of an address list made here, one by one as libcups would free them.
void FreeAddressList(http_addrlist_t* list) {
  while (list != nullptr)
    std::free(std::exchange(list, list->next));
}

// The stream addresses found, as libcups takes them; null when there are none it can use.
std::shared_ptr<http_addrlist_t> AddressListOf(const addrinfo* found) {
  http_addrlist_t* first = nullptr;
  http_addrlist_t** next = &first;
  for (const addrinfo* address = found; address != nullptr; address = address->ai_next) {
    if ((address->ai_family != AF_INET && address->ai_family != AF_INET6) ||
        address->ai_addrlen > sizeof(http_addr_t))
      continue;
    auto* node = static_cast<http_addrlist_t*>(std::calloc(1, sizeof(http_addrlist_t)));
    if (node == nullptr)
      break;
    std::memcpy(&node->addr, address->ai_addr, address->ai_addrlen);
    *next = node;
    next = &node->next;
  }
  return {first, FreeAddressList};
}

// A name the resolver must be asked for, not an address written out or a local socket, which
// libcups makes an address of at once.
bool IsHostName(const std::string& host) {
  if (host.empty() || host.front() == '/' || host.front() == '[')
    return false;
  unsigned char address[sizeof(in6_addr)];
  return ::inet_pton(AF_INET, host.c_str(), address) != 1 &&
         ::inet_pton(AF_INET6, host.c_str(), address) != 1;
}

}  // namespace

IppConnection::IppConnection(const CupsLibrary& cups, std::string label, PrinterDeadline& deadline,
                             std::chrono::milliseconds timeout,
                             const std::function<void()>& whileWaiting, int signalFd)
    : cups_(cups),
      label_(std::move(label)),
      deadline_(deadline),
      timeout_(timeout),
      whileWaiting_(whileWaiting),
      signalFd_(signalFd),
      watchdog_(signalFd) {}

void IppConnection::Fail(std::string_view reason) const {
  throw Fault("printer " + PrintableText(label_) + ": " + std::string(reason));
}

void IppConnection::FailTimeout() const {
  Fail("no answer in " + TimeoutText(timeout_));
}

Clock::time_point IppConnection::Deadline() const {
  return std::min(deadline_.end() - keptBack_, latest_);
}

void IppConnection::KeepBack(Clock::duration time) {
  keptBack_ = time;
  if (http_)
    Watch();
}

void IppConnection::EndBy(Clock::time_point latest) {
  latest_ = std::min(latest_, latest);
  if (http_)
    Watch();
}

void IppConnection::Watch() {
  const int fd = cups_.httpGetFd(http_.get());
  if (fd >= 0 && !watchdog_.Watch(fd, WatchdogDeadline()))
    Fail("cannot keep the deadline: out of resources");
}

// The watchdog cuts nothing while the program looks, and is handed the deadline the look moved
// on in the same step that lets it cut again, so that a long suspend never looks to it like a
// deadline passed.
void IppConnection::Look() {
  lastLook_ = Clock::now();
  struct LookEnds {
    IppConnection& connection;
    ~LookEnds() { connection.watchdog_.EndLook(connection.WatchdogDeadline()); }
  };
  signalWaiting_ = false;
  watchdog_.BeginLook();
  const LookEnds ends{*this};
  deadline_.OffTheClock(whileWaiting_);
}

void IppConnection::Check() {
  if (Late())
    FailTimeout();
}

void IppConnection::LookIfDue() {
  deadline_.MoveOn(watchdog_.Awake());
  if (!quiet_ && whileWaiting_ && (signalWaiting_ || Clock::now() - lastLook_ >= kLookEvery))
    Look();
}

bool IppConnection::Late() {
  LookIfDue();
  const auto now = Clock::now();
  if (now < Deadline()) {
    lateSince_.reset();
    return false;
  }
  if (!lateSince_)
    lateSince_ = now;
  if (now - *lateSince_ >= kLateReading)
    FailTimeout();
  return true;
}

// libcups' own wait would start again after every signal, so a window being resized would keep
// the program from looking at all; this one ends at the signal. What libcups holds already
// counts as something to read.
bool IppConnection::Readable(int ms) {
  http_t* http = http_.get();
  return cups_.httpGetReady(http) > 0 || WaitFor(cups_.httpGetFd(http), ms);
}

bool IppConnection::WaitFor(int fd, int ms) {
  const bool signals = !quiet_ && whileWaiting_ && signalFd_ >= 0;
  pollfd waiting[2] = {{fd, POLLIN, 0}, {signalFd_, POLLIN, 0}};
  if (::poll(waiting, signals ? 2 : 1, ms) <= 0)
    return false;
  if (signals && (waiting[1].revents & POLLIN) != 0)
    signalWaiting_ = true;
  return waiting[0].revents != 0;
}

// Called by libcups after every short silence. Nothing may be thrown through the library, so
// what Check throws is kept and the wait is ended.
int IppConnection::OnSlice(http_t*, void* self) {
  return static_cast<IppConnection*>(self)->KeepWaiting();
}

int IppConnection::KeepWaiting() noexcept {
  if (stopped_)
    return 0;
  try {
    // libcups may have put a new socket in the old one's place (a scheduler that said
    // "Connection: close").
    Watch();
    Check();
  } catch (...) {
    stopped_ = std::current_exception();
    return 0;
  }
  return 1;
}

void IppConnection::SetLibraryWait(std::chrono::milliseconds wait) {
  watchdog_.SetLibraryWait(wait);
  cups_.httpSetTimeout(http_.get(), std::chrono::duration<double>(wait).count(), OnSlice, this);
}

void IppConnection::AfterWait() {
  if (stopped_)
    std::rethrow_exception(std::exchange(stopped_, nullptr));
  switch (watchdog_.cut()) {
    case ConnectionWatchdog::Cut::kNone:
      return;
    case ConnectionWatchdog::Cut::kDeadline:
      FailTimeout();
    case ConnectionWatchdog::Cut::kTooMuch:
      Fail("answer too large");
    case ConnectionWatchdog::Cut::kSignal:
      // The signal is acted on now, whatever the look's interval; what it leaves standing is a
      // report whose answer was given up.
      if (!quiet_ && whileWaiting_)
        Look();
      Check();
      Fail("answer too slow");
  }
}

// The connection failed under a request: the deadline, the user, or the other end.
void IppConnection::FailBroken() {
  AfterWait();
  Check();
  Fail("connection broken");
}

void IppConnection::FailStatus(ipp_t* answer) const {
  Fail(RefusalReason(cups_, answer, notFound_));
}

// A refusal comes at once and is final; an attempt that used its whole slice is tried again
// until the deadline, with the user's signals looked at between attempts.
void IppConnection::Connect(const IppServer& server) {
  server_ = server;
  if (!http_) {
    if (!server_.addresses)
      server_.addresses = Resolve(server_);
    // No wait here (0 ms): the slices and the callback are set before the first one.
    http_.reset(cups_.httpConnect2(server_.host.c_str(), server_.port, server_.addresses.get(),
                                   AF_UNSPEC, server_.encryption, 1, 0, nullptr));
    if (!http_)
      Fail(server_.noAnswer);
    SetLibraryWait(kLibraryWait);
  }
  // libcups puts a new socket in place of the old one.
  watchdog_.Disarm();
  for (;;) {
    Check();
    const auto started = Clock::now();
    const auto slice = std::min(MillisecondsLeft(Deadline(), started), kConnectSlice);
    if (ByLibrary([&] {
          return cups_.httpReconnect2(http_.get(), static_cast<int>(slice.count()), nullptr);
        }) == 0) {
      AfterWait();
      Watch();
      return;
    }
    AfterWait();
    if (Clock::now() - started < slice - std::chrono::milliseconds(10))
      Fail(server.noAnswer);
  }
}

// The lookup is abandoned at the deadline or for the user's stop; it cannot be cut short.
std::shared_ptr<http_addrlist_t> IppConnection::Resolve(const IppServer& server) {
  if (!IsHostName(server.host)) {
    std::shared_ptr<http_addrlist_t> addresses(
        cups_.httpAddrGetList(server.host.c_str(), AF_UNSPEC, std::to_string(server.port).c_str()),
        cups_.httpAddrFreeList);
    if (!addresses)
      Fail("cannot find " + PrintableText(server.host));
    return addresses;
  }
  HostLookup lookup(server.host, server.port);
  if (!lookup.started())
    Fail("cannot keep the deadline: out of resources");
  while (!lookup.ended()) {
    LookIfDue();
    const auto now = Clock::now();
    if (now >= Deadline())
      Fail(server.hostRole + " not found within " + TimeoutText(timeout_));
    WaitFor(lookup.fd(),
            static_cast<int>(std::min(MillisecondsLeft(Deadline(), now), kWaitSlice).count()));
  }
  const HostLookup::Addresses found = lookup.Take();
  std::shared_ptr<http_addrlist_t> addresses = AddressListOf(found.get());
  if (!addresses)
    Fail("cannot find " + PrintableText(server.host));
  return addresses;
}

// Sends the request line, the fields and the body, and everything libcups still holds.
void IppConnection::Post(const std::string& resource, const std::string& body) {
  http_t* http = http_.get();
  cups_.httpClearFields(http);
  cups_.httpSetField(http, HTTP_FIELD_CONTENT_TYPE, "application/ipp");
  const char* authorization = cups_.httpGetAuthString(http);
  if (authorization != nullptr && *authorization != '\0')
    cups_.httpSetField(http, HTTP_FIELD_AUTHORIZATION, authorization);
  cups_.httpSetLength(http, body.size());
  if (ByLibrary([&] { return cups_.httpPost(http, resource.c_str()); }) != 0)
    FailBroken();
  for (std::size_t sent = 0; sent < body.size();) {
    Check();
    const std::size_t piece = std::min<std::size_t>(body.size() - sent, 32768);
    const ssize_t n = ByLibrary([&] { return cups_.httpWrite2(http, body.data() + sent, piece); });
    AfterWait();
    if (n <= 0)
      FailBroken();
    sent += static_cast<std::size_t>(n);
  }
  if (ByLibrary([&] { return cups_.httpFlushWrite(http); }) < 0)
    FailBroken();
  AfterWait();
}

bool IppConnection::AnswerReadable() {
  const bool late = Late();
  if (Readable(late ? 0 : static_cast<int>(kWaitSlice.count())))
    return true;
  if (late)
    FailTimeout();
  return false;
}

// Reads the answer's status line and fields one line at a time, past any interim answers.
int IppConnection::ReadStatus() {
  http_t* http = http_.get();
  for (int lines = 0;; ++lines) {
    if (lines > kMostHeaderLines)
      Fail("answer too large");
    if (!AnswerReadable()) {
      --lines;
      continue;
    }
    int status = HTTP_STATUS_CONTINUE;
    if (cups_.httpUpdateOneLine != nullptr) {
      if (ByLibrary([&] { return cups_.httpUpdateOneLine(http, &status); }) != 0) {
        AfterWait();
        continue;
      }
    } else {
      status = ByLibrary([&] { return cups_.httpUpdate(http); });
    }
    AfterWait();
    if (status == HTTP_STATUS_ERROR)
      FailBroken();
    if (status != HTTP_STATUS_CONTINUE)
      return status;
  }
}

// Reads the answer's body to its end.
std::string IppConnection::ReadBody() {
  http_t* http = http_.get();
  std::string body;
  char piece[32768];
  while (cups_.httpGetState(http) != HTTP_STATE_WAITING) {
    if (!AnswerReadable())
      continue;
    const ssize_t n = ByLibrary([&] { return cups_.httpRead2(http, piece, sizeof piece); });
    AfterWait();
    if (n < 0)
      FailBroken();
    if (n == 0)
      break;
    if (body.size() + static_cast<std::size_t>(n) > kLargestAnswer)
      Fail("answer too large");
    body.append(piece, static_cast<std::size_t>(n));
  }
  return body;
}

IppMessage IppConnection::Exchange(ipp_t* request, const std::string& resource,
                                   const std::string& document) {
  const std::string body = EncodedRequest(cups_, Own(request).get()) + document;
  for (bool asked = false;; asked = true) {
    Post(resource, body);
    const int status = ReadStatus();
    if (status == HTTP_STATUS_UNAUTHORIZED && !asked &&
        ByLibrary([&] {
          return cups_.cupsDoAuthentication(http_.get(), "POST", resource.c_str());
        }) == 0) {
      // What the refusal still has to say is not read: the request goes again afresh.
      AfterWait();
      Connect(server_);
      continue;
    }
    AfterWait();
    // The body of a refusal is never read: it may have no end.
    if (status == HTTP_STATUS_UNAUTHORIZED)
      Fail("authentication required");
    if (status == HTTP_STATUS_FORBIDDEN)
      Fail("not allowed to print");
    if (status == HTTP_STATUS_NOT_FOUND)
      Fail(notFound_);
    if (status != HTTP_STATUS_OK)
      Fail(status >= 100 && status <= 599 ? cups_.httpStatus(static_cast<http_status_t>(status))
                                          : "HTTP status " + std::to_string(status));
    std::optional<IppMessage> answer = ParsedAnswer(cups_, ReadBody());
    if (!answer)
      Fail("answer not understood");
    return std::move(*answer);
  }
}

}  // namespace quorvel
