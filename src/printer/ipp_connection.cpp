#include "printer/ipp_connection.h"

#include <algorithm>
#include <string>
#include <utility>

#include "model/fault.h"
#include "model/milliseconds_left.h"
#include "printer/timeout_text.h"

namespace quorvel {

namespace {

using Clock = std::chrono::steady_clock;

struct AddressListFree {
  void operator()(http_addrlist_t* list) const { httpAddrFreeList(list); }
};
using AddressList = std::unique_ptr<http_addrlist_t, AddressListFree>;

}  // namespace

IppConnection::IppConnection(std::string label, std::chrono::milliseconds timeout,
                             const std::function<void()>& whileWaiting)
    : label_(std::move(label)),
      timeout_(timeout),
      deadline_(Clock::now() + timeout),
      whileWaiting_(whileWaiting) {}

void IppConnection::Fail(std::string_view reason) const {
  throw Fault("printer " + label_ + ": " + std::string(reason));
}

// Called by libcups after every slice of silence. Nothing may be thrown through the library, so
// what whileWaiting throws is kept and the wait is ended.
int IppConnection::OnSlice(http_t*, void* self) {
  return static_cast<IppConnection*>(self)->KeepWaiting();
}

int IppConnection::KeepWaiting() noexcept {
  if (stopped_ || timedOut_)
    return 0;
  if (!quiet_ && whileWaiting_) {
    try {
      whileWaiting_();
    } catch (...) {
      stopped_ = std::current_exception();
      return 0;
    }
  }
  if (Clock::now() >= deadline_) {
    timedOut_ = true;
    return 0;
  }
  return 1;
}

void IppConnection::AfterWait() {
  if (stopped_)
    std::rethrow_exception(std::exchange(stopped_, nullptr));
  if (timedOut_)
    Fail("no answer in " + TimeoutText(timeout_));
}

// The connection failed under a request: the deadline, the user, or the other end.
void IppConnection::FailBroken() {
  AfterWait();
  Fail("connection broken");
}

void IppConnection::FailStatus(ipp_t* answer) const {
  const ipp_status_t status = ippGetStatusCode(answer);
  switch (status) {
    case IPP_STATUS_ERROR_NOT_AUTHORIZED:
    case IPP_STATUS_ERROR_CUPS_AUTHENTICATION_CANCELED:
      Fail("authentication required");
    case IPP_STATUS_ERROR_FORBIDDEN:
      Fail("not allowed to print");
    case IPP_STATUS_ERROR_NOT_FOUND:
      Fail(notFound_);
    case IPP_STATUS_ERROR_NOT_ACCEPTING_JOBS:
      Fail("not accepting jobs");
    case IPP_STATUS_ERROR_DOCUMENT_FORMAT_NOT_SUPPORTED:
      Fail("does not take plain text");
    default:
      break;
  }
  ipp_attribute_t* message = ippFindAttribute(answer, "status-message", IPP_TAG_TEXT);
  Fail(message ? ippGetString(message, 0, nullptr) : ippErrorString(status));
}

void IppConnection::Quieten(std::chrono::milliseconds time) {
  quiet_ = true;
  timedOut_ = false;
  stopped_ = nullptr;
  deadline_ = Clock::now() + time;
}

// A refusal comes at once and is final; an attempt that used its whole slice is tried again
// until the deadline, with the user's signals looked at between attempts.
void IppConnection::Connect(const IppServer& server) {
  AddressList addresses(
      httpAddrGetList(server.host.c_str(), AF_UNSPEC, std::to_string(server.port).c_str()));
  if (!addresses)
    Fail("cannot find " + server.host);
  // No wait here (0 ms): the slices and the callback are set before the first one.
  http_.reset(httpConnect2(server.host.c_str(), server.port, addresses.get(), AF_UNSPEC,
                           server.encryption, 1, 0, nullptr));
  if (!http_)
    Fail(server.noAnswer);
  httpSetTimeout(http_.get(), std::chrono::duration<double>(kWaitSlice).count(), OnSlice, this);
  for (;;) {
    if (whileWaiting_)
      whileWaiting_();
    const auto started = Clock::now();
    if (started >= deadline_)
      Fail("no answer in " + TimeoutText(timeout_));
    const auto slice = std::min(MillisecondsLeft(deadline_, started), kWaitSlice);
    if (httpReconnect2(http_.get(), static_cast<int>(slice.count()), nullptr) == 0) {
      AfterWait();
      return;
    }
    AfterWait();
    if (Clock::now() - started < slice - std::chrono::milliseconds(10))
      Fail(server.noAnswer);
  }
}

IppMessage IppConnection::Exchange(ipp_t* request, const std::string& resource,
                                   const std::string& document) {
  IppMessage owned(request);
  http_t* http = http_.get();
  httpClearFields(http);
  httpSetField(http, HTTP_FIELD_CONTENT_TYPE, "application/ipp");
  httpSetLength(http, ippLength(request) + document.size());
  if (httpPost(http, resource.c_str()) != 0)
    FailBroken();
  ippSetState(request, IPP_STATE_IDLE);
  for (ipp_state_t state; (state = ippWrite(http, request)) != IPP_STATE_DATA;) {
    if (state == IPP_STATE_ERROR)
      FailBroken();
  }
  if (!document.empty() && httpWrite2(http, document.data(), document.size()) < 0)
    FailBroken();
  http_status_t status;
  while ((status = httpUpdate(http)) == HTTP_STATUS_CONTINUE) {
  }
  AfterWait();
  if (status == HTTP_STATUS_ERROR)
    FailBroken();
  if (status != HTTP_STATUS_OK) {
    httpFlush(http);
    if (status == HTTP_STATUS_UNAUTHORIZED)
      Fail("authentication required");
    if (status == HTTP_STATUS_FORBIDDEN)
      Fail("not allowed to print");
    if (status == HTTP_STATUS_NOT_FOUND)
      Fail(notFound_);
    Fail(httpStatus(status));
  }
  IppMessage answer(ippNew());
  for (ipp_state_t state; (state = ippRead(http, answer.get())) != IPP_STATE_DATA;) {
    if (state == IPP_STATE_ERROR)
      FailBroken();
  }
  // Whatever follows the answer (the end of its chunks) is read, so the next request starts clean.
  if (httpGetState(http) != HTTP_STATE_WAITING)
    httpFlush(http);
  AfterWait();
  return answer;
}

}  // namespace quorvel
