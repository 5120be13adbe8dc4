#include "printer/cups_printer_port.h"

#include <cups/cups.h>

#include <algorithm>
#include <chrono>
#include <exception>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

#include "numeric/fault.h"

namespace quorvel {

namespace {

using Clock = std::chrono::steady_clock;

constexpr const char* kJobName = "Quorvel Results";
constexpr const char* kFormat = "text/plain";
// How long a wait on the network lasts before the user's signals are looked at again.
constexpr std::chrono::milliseconds kWaitSlice{100};
// Cancelling a job after a failure is worth a short wait, not another whole timeout.
constexpr std::chrono::milliseconds kCancelTime{2000};

struct HttpClose {
  void operator()(http_t* http) const { httpClose(http); }
};
using Connection = std::unique_ptr<http_t, HttpClose>;

struct IppDelete {
  void operator()(ipp_t* message) const { ippDelete(message); }
};
using Message = std::unique_ptr<ipp_t, IppDelete>;

struct AddressListFree {
  void operator()(http_addrlist_t* list) const { httpAddrFreeList(list); }
};
using AddressList = std::unique_ptr<http_addrlist_t, AddressListFree>;

// The program owns the terminal: asking for a password there would scramble the screen.
const char* NoPassword(const char*, http_t*, const char*, const char*, void*) {
  return nullptr;
}

// The timeout as the user would say it: whole seconds when it is some, else milliseconds.
std::string TimeoutText(std::chrono::milliseconds timeout) {
  if (timeout.count() % 1000 == 0)
    return std::to_string(timeout.count() / 1000) + " s";
  return std::to_string(timeout.count()) + " ms";
}

// Where a job goes once the destination is known.
struct Target {
  std::string host;
  int port = 0;
  http_encryption_t encryption = HTTP_ENCRYPTION_IF_REQUESTED;
  std::string printerUri;
  std::string resource;
  std::string noAnswer;  // the reason when nothing answers at host and port
};

// One report on its way to the printing system: one deadline for all of it, the user's signals
// looked at while it waits, and every failure the one fault naming the printer. The requests
// are sent by hand rather than through cupsDoRequest, whose wait for a "100 Continue" lasts a
// second without looking at anything else.
class Submission {
 public:
  Submission(std::string label, std::chrono::milliseconds timeout,
             const std::function<void()>& whileWaiting)
      : label_(std::move(label)),
        timeout_(timeout),
        deadline_(Clock::now() + timeout),
        whileWaiting_(whileWaiting) {}
  ~Submission() { cupsFreeDests(destCount_, dests_); }
  Submission(const Submission&) = delete;
  Submission& operator=(const Submission&) = delete;

  void Print(const PrinterChoice& choice, const std::string& report);

 private:
  [[noreturn]] void Fail(std::string_view reason) const {
    throw Fault("printer " + label_ + ": " + std::string(reason));
  }
  static int OnSlice(http_t*, void* self) { return static_cast<Submission*>(self)->KeepWaiting(); }
  int KeepWaiting() noexcept;
  void AfterWait();
  [[noreturn]] void FailBroken();
  [[noreturn]] void FailStatus(ipp_status_t status, ipp_t* response);
  void Connect(const Target& target);
  Message Exchange(ipp_t* request, const Target& target, const std::string& document = {});
  Message Request(ipp_op_t operation, const Target& target);
  Target FromAddress(const std::string& address);
  Target FromScheduler(const PrinterChoice& choice);
  void CheckPrinterState(const Target& target);
  int CreateJob(const Target& target);
  void SendDocument(const Target& target, int jobId, const std::string& report);
  void CancelJob(const Target& target, int jobId) noexcept;

  std::string label_;
  std::chrono::milliseconds timeout_;
  Clock::time_point deadline_;
  const std::function<void()>& whileWaiting_;
  bool quiet_ = false;  // while cancelling: no signals handled, the fault already on its way
  bool timedOut_ = false;
  std::exception_ptr stopped_;  // what whileWaiting threw, to be thrown again out of libcups
  Connection http_;
  std::string notFound_ = "no such destination";
  cups_dest_t* dests_ = nullptr;  // the scheduler's destinations, with their options
  int destCount_ = 0;
  cups_dest_t* chosen_ = nullptr;  // one of them
};

// Called by libcups after every slice of silence. Nothing may be thrown through the library, so
// what whileWaiting throws is kept and the wait is ended.
int Submission::KeepWaiting() noexcept {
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

// Throws what ended the last wait, if anything did.
void Submission::AfterWait() {
  if (stopped_)
    std::rethrow_exception(std::exchange(stopped_, nullptr));
  if (timedOut_)
    Fail("no answer in " + TimeoutText(timeout_));
}

// The connection failed under a request: the deadline, the user, or the other end.
void Submission::FailBroken() {
  AfterWait();
  Fail("connection broken");
}

// The fault for a request that was answered and refused, in the few words the user needs.
void Submission::FailStatus(ipp_status_t status, ipp_t* response) {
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
  ipp_attribute_t* message =
      response ? ippFindAttribute(response, "status-message", IPP_TAG_TEXT) : nullptr;
  Fail(message ? ippGetString(message, 0, nullptr) : ippErrorString(status));
}

// Connects in short attempts, so that the user's signals are looked at between them. A refusal
// comes at once and is final; an attempt that used its whole slice is tried again until the
// deadline.
void Submission::Connect(const Target& target) {
  AddressList addresses(
      httpAddrGetList(target.host.c_str(), AF_UNSPEC, std::to_string(target.port).c_str()));
  if (!addresses)
    Fail("cannot find " + target.host);
  // No wait in the constructor (0 ms): the slices and the callback are set before any wait.
  http_.reset(httpConnect2(target.host.c_str(), target.port, addresses.get(), AF_UNSPEC,
                           target.encryption, 1, 0, nullptr));
  if (!http_)
    Fail(target.noAnswer);
  httpSetTimeout(http_.get(), std::chrono::duration<double>(kWaitSlice).count(), OnSlice, this);
  for (;;) {
    if (whileWaiting_)
      whileWaiting_();
    const auto started = Clock::now();
    if (started >= deadline_)
      Fail("no answer in " + TimeoutText(timeout_));
    const auto slice =
        std::min(std::chrono::ceil<std::chrono::milliseconds>(deadline_ - started), kWaitSlice);
    if (httpReconnect2(http_.get(), static_cast<int>(slice.count()), nullptr) == 0) {
      AfterWait();
      return;
    }
    AfterWait();
    if (Clock::now() - started < slice - std::chrono::milliseconds(10))
      Fail(target.noAnswer);
  }
}

// Posts the request, with the document after it, and reads the answer. Every wait goes in
// slices through KeepWaiting. Nothing is sent twice: a job must never be created twice.
Message Submission::Exchange(ipp_t* request, const Target& target, const std::string& document) {
  Message owned(request);
  http_t* http = http_.get();
  httpClearFields(http);
  httpSetField(http, HTTP_FIELD_CONTENT_TYPE, "application/ipp");
  httpSetLength(http, ippLength(request) + document.size());
  if (httpPost(http, target.resource.c_str()) != 0)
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
  Message response(ippNew());
  for (ipp_state_t state; (state = ippRead(http, response.get())) != IPP_STATE_DATA;) {
    if (state == IPP_STATE_ERROR)
      FailBroken();
  }
  // Whatever follows the answer (the end of its chunks) is read, so the next request starts clean.
  if (httpGetState(http) != HTTP_STATE_WAITING)
    httpFlush(http);
  AfterWait();
  return response;
}

// A request with the attributes every request here carries.
Message Submission::Request(ipp_op_t operation, const Target& target) {
  Message request(ippNewRequest(operation));
  ippAddString(request.get(), IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr,
               target.printerUri.c_str());
  ippAddString(request.get(), IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr,
               cupsUser());
  return request;
}

// A printer by its address: no scheduler of ours is asked.
Target Submission::FromAddress(const std::string& address) {
  char scheme[32], user[256], host[256], resource[1024];
  int port = 0;
  if (httpSeparateURI(HTTP_URI_CODING_ALL, address.c_str(), scheme, sizeof scheme, user,
                      sizeof user, host, sizeof host, &port, resource,
                      sizeof resource) < HTTP_URI_STATUS_OK)
    Fail("not a printer address");
  const std::string_view kind(scheme);
  Target target;
  target.host = host;
  target.port = port;
  target.encryption =
      kind == "ipps" || kind == "https" ? HTTP_ENCRYPTION_ALWAYS : HTTP_ENCRYPTION_IF_REQUESTED;
  target.printerUri = address;
  target.resource = resource;
  target.noAnswer = "no printer answering at " + target.host + ":" + std::to_string(port);
  notFound_ = "no such printer at the address";
  return target;
}

// A destination of the printing system, chosen as lp chooses it: by name, or the default from
// LPDEST, PRINTER, the lpoptions files or the scheduler. The destination's own options (an
// instance's among them) go with the job, as lp sends them.
Target Submission::FromScheduler(const PrinterChoice& choice) {
  Target target;
  target.host = cupsServer();
  target.port = ippPort();
  target.encryption = cupsEncryption();
  target.noAnswer = "no scheduler answering at " + target.host +
                    (target.host.starts_with("/") ? "" : ":" + std::to_string(target.port));
  target.printerUri = "ipp://localhost/";
  target.resource = "/";
  Connect(target);
  // Makes sure the scheduler answers before libcups is let to ask it on its own.
  Exchange(ippNewRequest(IPP_OP_CUPS_GET_DEFAULT), target);

  destCount_ = cupsGetDests2(http_.get(), &dests_);
  AfterWait();
  const ipp_status_t status = cupsLastError();
  if (destCount_ == 0 && status >= IPP_STATUS_REDIRECTION_OTHER_SITE &&
      status != IPP_STATUS_ERROR_NOT_FOUND)
    Fail("connection broken");

  std::string name, instance;
  if (choice.kind == PrinterChoice::Kind::kDestination) {
    const std::size_t slash = choice.value.find('/');
    name = choice.value.substr(0, slash);
    if (slash != std::string::npos)
      instance = choice.value.substr(slash + 1);
  }
  chosen_ = cupsGetDest(name.empty() ? nullptr : name.c_str(),
                        instance.empty() ? nullptr : instance.c_str(), destCount_, dests_);
  if (chosen_ == nullptr)
    Fail(name.empty() ? "no default destination" : "no such destination");
  label_ = chosen_->name;
  if (chosen_->instance != nullptr)
    label_ += std::string("/") + chosen_->instance;

  char uri[1024];
  httpAssembleURIf(HTTP_URI_CODING_ALL, uri, sizeof uri, "ipp", nullptr, "localhost", ippPort(),
                   "/printers/%s", chosen_->name);
  target.printerUri = uri;
  target.resource = std::string("/printers/") + chosen_->name;
  return target;
}

// Asks the printer whether it is there and takes jobs.
void Submission::CheckPrinterState(const Target& target) {
  static const char* const kWanted[] = {"printer-state", "printer-is-accepting-jobs"};
  Message request = Request(IPP_OP_GET_PRINTER_ATTRIBUTES, target);
  ippAddStrings(request.get(), IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", 2,
                nullptr, kWanted);
  Message response = Exchange(request.release(), target);
  const ipp_status_t status = ippGetStatusCode(response.get());
  if (status >= IPP_STATUS_REDIRECTION_OTHER_SITE)
    FailStatus(status, response.get());
  ipp_attribute_t* state = ippFindAttribute(response.get(), "printer-state", IPP_TAG_ENUM);
  if (state != nullptr && ippGetInteger(state, 0) == IPP_PSTATE_STOPPED)
    Fail("stopped");
  ipp_attribute_t* accepting =
      ippFindAttribute(response.get(), "printer-is-accepting-jobs", IPP_TAG_BOOLEAN);
  if (accepting != nullptr && !ippGetBoolean(accepting, 0))
    Fail("not accepting jobs");
}

// Creates the job and returns its number.
int Submission::CreateJob(const Target& target) {
  Message request = Request(IPP_OP_CREATE_JOB, target);
  ippAddString(request.get(), IPP_TAG_OPERATION, IPP_TAG_NAME, "job-name", nullptr, kJobName);
  if (chosen_ != nullptr) {
    cupsEncodeOptions2(request.get(), chosen_->num_options, chosen_->options, IPP_TAG_OPERATION);
    cupsEncodeOptions2(request.get(), chosen_->num_options, chosen_->options, IPP_TAG_JOB);
  }
  Message response = Exchange(request.release(), target);
  const ipp_status_t status = ippGetStatusCode(response.get());
  if (status >= IPP_STATUS_REDIRECTION_OTHER_SITE)
    FailStatus(status, response.get());
  ipp_attribute_t* id = ippFindAttribute(response.get(), "job-id", IPP_TAG_INTEGER);
  if (id == nullptr)
    Fail("no job number in the answer");
  return ippGetInteger(id, 0);
}

// Sends the report as the job's one and last document.
void Submission::SendDocument(const Target& target, int jobId, const std::string& report) {
  Message request = Request(IPP_OP_SEND_DOCUMENT, target);
  ippAddInteger(request.get(), IPP_TAG_OPERATION, IPP_TAG_INTEGER, "job-id", jobId);
  ippAddString(request.get(), IPP_TAG_OPERATION, IPP_TAG_NAME, "document-name", nullptr, kJobName);
  ippAddString(request.get(), IPP_TAG_OPERATION, IPP_TAG_MIMETYPE, "document-format", nullptr,
               kFormat);
  ippAddBoolean(request.get(), IPP_TAG_OPERATION, "last-document", 1);
  Message response = Exchange(request.release(), target, report);
  const ipp_status_t status = ippGetStatusCode(response.get());
  if (status >= IPP_STATUS_REDIRECTION_OTHER_SITE)
    FailStatus(status, response.get());
}

// Takes back a job whose document did not arrive, so that the queue never prints half a
// report. Signals wait until afterwards; whatever goes wrong here changes nothing.
void Submission::CancelJob(const Target& target, int jobId) noexcept {
  quiet_ = true;
  timedOut_ = false;
  stopped_ = nullptr;
  deadline_ = Clock::now() + kCancelTime;
  try {
    Message request = Request(IPP_OP_CANCEL_JOB, target);
    ippAddInteger(request.get(), IPP_TAG_OPERATION, IPP_TAG_INTEGER, "job-id", jobId);
    Exchange(request.release(), target);
  } catch (...) {
    // The job stays as it is; the fault that led here is the one to report.
  }
}

// Finds the destination, then creates the job and sends the report into it; a job created and
// not filled is cancelled, whatever stopped it.
void Submission::Print(const PrinterChoice& choice, const std::string& report) {
  Target target;
  if (choice.kind == PrinterChoice::Kind::kAddress) {
    target = FromAddress(choice.value);
    Connect(target);
  } else {
    target = FromScheduler(choice);
  }
  CheckPrinterState(target);
  const int jobId = CreateJob(target);
  try {
    SendDocument(target, jobId, report);
  } catch (...) {
    CancelJob(target, jobId);
    throw;
  }
}

}  // namespace

// Keeps the choice; nothing is looked up until the first report is whole.
CupsPrinterPort::CupsPrinterPort(PrinterChoice choice, std::chrono::milliseconds timeout,
                                 std::function<void()> whileWaiting)
    : choice_(std::move(choice)), timeout_(timeout), whileWaiting_(std::move(whileWaiting)) {
  cupsSetPasswordCB2(NoPassword, nullptr);
}

// The gathered bytes go as one job, or not at all; either way the next report starts afresh.
void CupsPrinterPort::EndReport() {
  std::string report = std::exchange(report_, {});
  std::string label =
      choice_.kind == PrinterChoice::Kind::kDefault ? std::string("(default)") : choice_.value;
  Submission(std::move(label), timeout_, whileWaiting_).Print(choice_, report);
}

}  // namespace quorvel
