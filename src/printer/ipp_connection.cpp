#include "printer/ipp_connection.h"

#include <algorithm>
#include <string>
#include <utility>

#include "base/fault.h"
#include "base/milliseconds_left.h"
#include "base/printable_text.h"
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

struct AddressListFree {
  decltype(&::httpAddrFreeList) httpAddrFreeList;
  void operator()(http_addrlist_t* list) const { httpAddrFreeList(list); }
};
using AddressList = std::unique_ptr<http_addrlist_t, AddressListFree>;

}  // namespace

IppConnection::IppConnection(const CupsLibrary& cups, std::string label, PrinterDeadline& deadline,
                             std::chrono::milliseconds timeout,
                             const std::function<void()>& whileWaiting, int signalFd)
    : cups_(cups),
      label_(std::move(label)),
      deadline_(deadline),
      timeout_(timeout),
      whileWaiting_(whileWaiting),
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
  if (fd >= 0 && !watchdog_.Watch(fd, Deadline()))
    Fail("cannot keep the deadline: out of resources");
}

// The watchdog cuts nothing while the program looks, and is handed the deadline the look moved
// on in the same step that lets it cut again, so that a long suspend never looks to it like a
// deadline passed.
void IppConnection::Look() {
  lastLook_ = Clock::now();
  struct LookEnds {
    IppConnection& connection;
    ~LookEnds() { connection.watchdog_.EndLook(connection.Deadline()); }
  };
  watchdog_.BeginLook();
  const LookEnds ends{*this};
  deadline_.OffTheClock(whileWaiting_);
}

void IppConnection::Check() {
  if (!quiet_ && whileWaiting_ && Clock::now() - lastLook_ >= kLookEvery)
    Look();
  if (Clock::now() >= Deadline())
    FailTimeout();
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
    AddressList addresses(
        cups_.httpAddrGetList(server.host.c_str(), AF_UNSPEC, std::to_string(server.port).c_str()),
        {cups_.httpAddrFreeList});
    if (!addresses)
      Fail("cannot find " + PrintableText(server.host));
    // No wait here (0 ms): the slices and the callback are set before the first one.
    http_.reset(cups_.httpConnect2(server.host.c_str(), server.port, addresses.get(), AF_UNSPEC,
                                   server.encryption, 1, 0, nullptr));
    if (!http_)
      Fail(server.noAnswer);
    SetLibraryWait(kLibraryWait);
  }
  // libcups puts a new socket in place of the old one.
  watchdog_.Disarm();
  for (;;) {
    Check();
    const auto started = Clock::now();
    const auto slice = std::min(MillisecondsLeft(Deadline(), started), kConnectSlice);
    if (cups_.httpReconnect2(http_.get(), static_cast<int>(slice.count()), nullptr) == 0) {
      AfterWait();
      Watch();
      return;
    }
    AfterWait();
    if (Clock::now() - started < slice - std::chrono::milliseconds(10))
      Fail(server.noAnswer);
  }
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
  if (cups_.httpPost(http, resource.c_str()) != 0)
    FailBroken();
  for (std::size_t sent = 0; sent < body.size();) {
    Check();
    const std::size_t piece = std::min<std::size_t>(body.size() - sent, 32768);
    const ssize_t n = cups_.httpWrite2(http, body.data() + sent, piece);
    AfterWait();
    if (n <= 0)
      FailBroken();
    sent += static_cast<std::size_t>(n);
  }
  if (cups_.httpFlushWrite(http) < 0)
    FailBroken();
  AfterWait();
}

// Reads the answer's status line and fields one line at a time, past any interim answers.
int IppConnection::ReadStatus() {
  http_t* http = http_.get();
  const int sliceMs = static_cast<int>(kWaitSlice.count());
  for (int lines = 0;; ++lines) {
    if (lines > kMostHeaderLines)
      Fail("answer too large");
    Check();
    if (!cups_.httpWait(http, sliceMs)) {
      --lines;
      continue;
    }
    int status = HTTP_STATUS_CONTINUE;
    if (cups_.httpUpdateOneLine != nullptr) {
      if (cups_.httpUpdateOneLine(http, &status) != 0) {
        AfterWait();
        continue;
      }
    } else {
      status = cups_.httpUpdate(http);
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
  const int sliceMs = static_cast<int>(kWaitSlice.count());
  std::string body;
  char piece[32768];
  while (cups_.httpGetState(http) != HTTP_STATE_WAITING) {
    Check();
    if (!cups_.httpWait(http, sliceMs))
      continue;
    const ssize_t n = cups_.httpRead2(http, piece, sizeof piece);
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
        cups_.cupsDoAuthentication(http_.get(), "POST", resource.c_str()) == 0) {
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
