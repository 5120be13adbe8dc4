#include "printer/cups_printer_port.h"

#include <cups/cups.h>

#include <cctype>
#include <chrono>
#include <string>
#include <string_view>
#include <utility>

#include "model/fault.h"
#include "printer/ipp_connection.h"

namespace quorvel {

namespace {

constexpr const char* kJobName = "Quorvel Results";
constexpr const char* kFormat = "text/plain";
// Cancelling a job after a failure is worth a short wait, not another whole timeout.
constexpr std::chrono::milliseconds kCancelTime{2000};

// The program owns the terminal: asking for a password there would scramble the screen.
const char* NoPassword(const char*, http_t*, const char*, const char*, void*) {
  return nullptr;
}

// The printer a job goes to, once the destination is known.
struct Target {
  IppServer server;
  std::string printerUri;
  std::string resource;
};

// One report on its way: find the printer, make sure it takes jobs, create the job and send
// the report into it.
class Submission {
 public:
  Submission(const CupsLibrary& cups, std::string label, std::chrono::milliseconds timeout,
             const std::function<void()>& whileWaiting)
      : cups_(cups), connection_(cups, std::move(label), timeout, whileWaiting) {}
  ~Submission() { cups_.cupsFreeDests(destCount_, dests_); }
  Submission(const Submission&) = delete;
  Submission& operator=(const Submission&) = delete;

  void Print(const PrinterChoice& choice, const std::string& report);

 private:
  Target FromAddress(const std::string& address);
  Target FromScheduler(const PrinterChoice& choice);
  IppMessage Request(ipp_op_t operation) const;
  // Sends the request and returns the answer, a fault when it refuses.
  IppMessage Ask(IppMessage request, const std::string& document = {});
  void CheckPrinterState();
  int CreateJob();
  void SendDocument(int jobId, const std::string& report);
  void CancelJob(int jobId) noexcept;

  const CupsLibrary& cups_;
  IppConnection connection_;
  Target target_;
  cups_dest_t* dests_ = nullptr;  // the scheduler's destinations, with their options
  int destCount_ = 0;
  cups_dest_t* chosen_ = nullptr;  // one of them
};

// A printer by its address: no scheduler of ours is asked.
Target Submission::FromAddress(const std::string& address) {
  char scheme[32], user[256], host[256], resource[1024];
  int port = 0;
  if (cups_.httpSeparateURI(HTTP_URI_CODING_ALL, address.c_str(), scheme, sizeof scheme, user,
                            sizeof user, host, sizeof host, &port, resource,
                            sizeof resource) < HTTP_URI_STATUS_OK)
    connection_.Fail("not a printer address");
  std::string kind(scheme);
  for (char& c : kind)
    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  Target target;
  target.server.host = host;
  target.server.port = port;
  target.server.encryption =
      kind == "ipps" || kind == "https" ? HTTP_ENCRYPTION_ALWAYS : HTTP_ENCRYPTION_IF_REQUESTED;
  target.server.noAnswer =
      "no printer answering at " + std::string(host) + ":" + std::to_string(port);
  target.printerUri = address;
  target.resource = resource;
  connection_.SetNotFound("no such printer at the address");
  connection_.Connect(target.server);
  return target;
}

// A destination of the printing system, chosen as lp chooses it: by name, or the default from
// LPDEST, PRINTER, the lpoptions files or the scheduler. The destination's own options (an
// instance's among them) go with the job, as lp sends them.
Target Submission::FromScheduler(const PrinterChoice& choice) {
  Target target;
  target.server.host = cups_.cupsServer();
  target.server.port = cups_.ippPort();
  target.server.encryption = cups_.cupsEncryption();
  const bool localSocket = target.server.host.starts_with("/");
  target.server.noAnswer = "no scheduler answering at " + target.server.host +
                           (localSocket ? "" : ":" + std::to_string(target.server.port));
  connection_.Connect(target.server);
  // The scheduler must be seen to answer before libcups asks it in its own way.
  connection_.Exchange(cups_.ippNewRequest(IPP_OP_CUPS_GET_DEFAULT), "/");
  destCount_ = cups_.cupsGetDests2(connection_.http(), &dests_);
  connection_.AfterWait();
  const ipp_status_t status = cups_.cupsLastError();
  if (destCount_ == 0 && status >= IPP_STATUS_REDIRECTION_OTHER_SITE &&
      status != IPP_STATUS_ERROR_NOT_FOUND)
    connection_.Fail("connection broken");

  std::string name, instance;
  if (choice.kind == PrinterChoice::Kind::kDestination) {
    const std::size_t slash = choice.value.find('/');
    name = choice.value.substr(0, slash);
    if (slash != std::string::npos)
      instance = choice.value.substr(slash + 1);
  }
  chosen_ = cups_.cupsGetDest(name.empty() ? nullptr : name.c_str(),
                              instance.empty() ? nullptr : instance.c_str(), destCount_, dests_);
  if (chosen_ == nullptr)
    connection_.Fail(name.empty() ? "no default destination" : "no such destination");
  std::string label = chosen_->name;
  if (chosen_->instance != nullptr)
    label += std::string("/") + chosen_->instance;
  connection_.SetLabel(label);

  char uri[1024];
  const std::string resource = std::string("/printers/") + chosen_->name;
  cups_.httpAssembleURI(HTTP_URI_CODING_ALL, uri, sizeof uri, "ipp", nullptr, "localhost",
                        cups_.ippPort(), resource.c_str());
  target.printerUri = uri;
  target.resource = std::string("/printers/") + chosen_->name;
  return target;
}

// A request with the attributes every request here carries.
IppMessage Submission::Request(ipp_op_t operation) const {
  IppMessage request = connection_.Own(cups_.ippNewRequest(operation));
  cups_.ippAddString(request.get(), IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr,
                     target_.printerUri.c_str());
  cups_.ippAddString(request.get(), IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name",
                     nullptr, cups_.cupsUser());
  return request;
}

IppMessage Submission::Ask(IppMessage request, const std::string& document) {
  IppMessage answer = connection_.Exchange(request.release(), target_.resource, document);
  if (cups_.ippGetStatusCode(answer.get()) >= IPP_STATUS_REDIRECTION_OTHER_SITE)
    connection_.FailStatus(answer.get());
  return answer;
}

// Asks the printer whether it is there and takes jobs.
void Submission::CheckPrinterState() {
  static const char* const kWanted[] = {"printer-state", "printer-is-accepting-jobs"};
  IppMessage request = Request(IPP_OP_GET_PRINTER_ATTRIBUTES);
  cups_.ippAddStrings(request.get(), IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", 2,
                      nullptr, kWanted);
  const IppMessage answer = Ask(std::move(request));
  ipp_attribute_t* state = cups_.ippFindAttribute(answer.get(), "printer-state", IPP_TAG_ENUM);
  if (state != nullptr && cups_.ippGetInteger(state, 0) == IPP_PSTATE_STOPPED)
    connection_.Fail("stopped");
  ipp_attribute_t* accepting =
      cups_.ippFindAttribute(answer.get(), "printer-is-accepting-jobs", IPP_TAG_BOOLEAN);
  if (accepting != nullptr && !cups_.ippGetBoolean(accepting, 0))
    connection_.Fail("not accepting jobs");
}

// Creates the job and returns its number.
int Submission::CreateJob() {
  IppMessage request = Request(IPP_OP_CREATE_JOB);
  cups_.ippAddString(request.get(), IPP_TAG_OPERATION, IPP_TAG_NAME, "job-name", nullptr, kJobName);
  if (chosen_ != nullptr) {
    cups_.cupsEncodeOptions2(request.get(), chosen_->num_options, chosen_->options,
                             IPP_TAG_OPERATION);
    cups_.cupsEncodeOptions2(request.get(), chosen_->num_options, chosen_->options, IPP_TAG_JOB);
  }
  const IppMessage answer = Ask(std::move(request));
  ipp_attribute_t* id = cups_.ippFindAttribute(answer.get(), "job-id", IPP_TAG_INTEGER);
  if (id == nullptr)
    connection_.Fail("no job number in the answer");
  return cups_.ippGetInteger(id, 0);
}

// Sends the report as the job's one and last document.
void Submission::SendDocument(int jobId, const std::string& report) {
  IppMessage request = Request(IPP_OP_SEND_DOCUMENT);
  cups_.ippAddInteger(request.get(), IPP_TAG_OPERATION, IPP_TAG_INTEGER, "job-id", jobId);
  cups_.ippAddString(request.get(), IPP_TAG_OPERATION, IPP_TAG_NAME, "document-name", nullptr,
                     kJobName);
  cups_.ippAddString(request.get(), IPP_TAG_OPERATION, IPP_TAG_MIMETYPE, "document-format", nullptr,
                     kFormat);
  cups_.ippAddBoolean(request.get(), IPP_TAG_OPERATION, "last-document", 1);
  Ask(std::move(request), report);
}

// Takes back a job whose document did not arrive, so that the queue never prints half a
// report. Signals wait until afterwards; whatever goes wrong here changes nothing.
void Submission::CancelJob(int jobId) noexcept {
  connection_.Quieten(kCancelTime);
  try {
    IppMessage request = Request(IPP_OP_CANCEL_JOB);
    cups_.ippAddInteger(request.get(), IPP_TAG_OPERATION, IPP_TAG_INTEGER, "job-id", jobId);
    connection_.Exchange(request.release(), target_.resource);
  } catch (...) {
    // The job stays as it is; the fault that led here is the one to report.
  }
}

// A job created and not filled is cancelled, whatever stopped it.
void Submission::Print(const PrinterChoice& choice, const std::string& report) {
  target_ = choice.kind == PrinterChoice::Kind::kAddress ? FromAddress(choice.value)
                                                         : FromScheduler(choice);
  CheckPrinterState();
  const int jobId = CreateJob();
  try {
    SendDocument(jobId, report);
  } catch (...) {
    CancelJob(jobId);
    throw;
  }
}

}  // namespace

// Keeps the choice; nothing is looked up until the first report is whole.
CupsPrinterPort::CupsPrinterPort(PrinterChoice choice, std::chrono::milliseconds timeout,
                                 std::function<void()> whileWaiting, std::string library)
    : choice_(std::move(choice)),
      timeout_(timeout),
      whileWaiting_(std::move(whileWaiting)),
      library_(std::move(library)) {}

// The gathered bytes go as one job, or not at all; either way the next report starts afresh.
void CupsPrinterPort::EndReport() {
  const std::string report = std::exchange(report_, {});
  std::string label =
      choice_.kind == PrinterChoice::Kind::kDefault ? std::string("(default)") : choice_.value;
  // The library is loaded by the first report that needs it, and looked for again after a
  // report that did not find it, so that installing it mends the next F7.
  if (!cups_) {
    std::string whyNot;
    cups_ = LoadCupsLibrary(library_, whyNot);
    if (!cups_)
      throw Fault("printer " + label + ": " + whyNot);
    cups_->cupsSetPasswordCB2(NoPassword, nullptr);
  }
  Submission(*cups_, std::move(label), timeout_, whileWaiting_).Print(choice_, report);
}

}  // namespace quorvel
