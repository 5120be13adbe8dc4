#include "printer/cups_printer_port.h"

#include <cups/cups.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/fault.h"
#include "base/printable_text.h"
#include "printer/ipp_connection.h"

namespace quorvel {

namespace {

using Clock = IppConnection::Clock;

constexpr const char* kJobName = "Quorvel Results";
constexpr const char* kFormat = "text/plain";
// Time kept back from the deadline, once a job exists, to cancel it if its report does not
// arrive; a stop asked for by the user gives the cancel less.
constexpr std::chrono::milliseconds kCancelTime{1000};
constexpr std::chrono::milliseconds kCancelTimeAfterStop{200};
// How long libcups waits for more of an answer it reads itself.
constexpr std::chrono::milliseconds kLookupWait{100};
// What the answers of libcups' own lookup of a destination may come to together.
constexpr std::uint64_t kLookupLargest = 4 * kLargestAnswer;

// What an address gives when the printer asks who prints. The program owns the terminal:
// asking the user there would scramble the screen, so without a password in the address the
// answer is no.
struct Credentials {
  std::string password;
  bool given = false;
};

const char* GivePassword(const char*, http_t*, const char*, const char*, void* data) {
  auto* credentials = static_cast<Credentials*>(data);
  if (credentials == nullptr || credentials->password.empty() || credentials->given)
    return nullptr;
  credentials->given = true;
  return credentials->password.c_str();
}

// The printer a job goes to, once the destination is known.
struct Target {
  IppServer server;
  std::string printerUri;
  std::string resource;
};

// One report on its way: find the printer, make sure it takes jobs, create the job and send
// the report into it, all before one deadline.
class Submission {
 public:
  Submission(const CupsLibrary& cups, std::string label, std::chrono::milliseconds timeout,
             const std::function<void()>& whileWaiting, int signalFd)
      : cups_(cups),
        deadline_(Clock::now() + timeout),
        timeout_(timeout),
        whileWaiting_(whileWaiting),
        connection_(cups, std::move(label), deadline_, timeout, whileWaiting, signalFd) {}
  ~Submission();
  Submission(const Submission&) = delete;
  Submission& operator=(const Submission&) = delete;

  void Print(const PrinterChoice& choice, const std::string& report);

 private:
  Target FromAddress(const std::string& address);
  Target FromScheduler(const PrinterChoice& choice);
  IppMessage Request(IppConnection& connection, ipp_op_t operation) const;
  // Sends the request and returns the answer, a fault when it refuses.
  IppMessage Ask(IppMessage request, const std::string& document = {});
  void CheckPrinterState();
  int CreateJob();
  void SendDocument(int jobId, const std::string& report);
  bool CancelJob(int jobId, Clock::time_point by) noexcept;

  const CupsLibrary& cups_;
  ReportDeadline deadline_;
  std::chrono::milliseconds timeout_;
  const std::function<void()>& whileWaiting_;
  IppConnection connection_;
  Target target_;
  Credentials credentials_;
  bool userSet_ = false;
  cups_dest_t* chosen_ = nullptr;  // the scheduler's destination, with its options
};

Submission::~Submission() {
  if (chosen_ != nullptr)
    cups_.cupsFreeDests(1, chosen_);
  cups_.cupsSetPasswordCB2(GivePassword, nullptr);
  if (userSet_)
    cups_.cupsSetUser(nullptr);
}

// A printer by its address: no scheduler of ours is asked. Its user and password are kept for
// when the printer asks, and left out of the printer-uri every request carries.
Target Submission::FromAddress(const std::string& address) {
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
  Target target;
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
  target.server.noAnswer = "no scheduler answering at " + PrintableText(target.server.host) +
                           (localSocket ? "" : ":" + std::to_string(target.server.port));
  connection_.Connect(target.server);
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
  chosen_ = cups_.cupsGetNamedDest(connection_.http(), name.empty() ? nullptr : name.c_str(),
                                   instance.empty() ? nullptr : instance.c_str());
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

// A request with the attributes every request here carries.
IppMessage Submission::Request(IppConnection& connection, ipp_op_t operation) const {
  IppMessage request = connection.Own(cups_.ippNewRequest(operation));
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
  IppMessage request = Request(connection_, IPP_OP_GET_PRINTER_ATTRIBUTES);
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
  IppMessage request = Request(connection_, IPP_OP_CREATE_JOB);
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
  IppMessage request = Request(connection_, IPP_OP_SEND_DOCUMENT);
  cups_.ippAddInteger(request.get(), IPP_TAG_OPERATION, IPP_TAG_INTEGER, "job-id", jobId);
  cups_.ippAddString(request.get(), IPP_TAG_OPERATION, IPP_TAG_NAME, "document-name", nullptr,
                     kJobName);
  cups_.ippAddString(request.get(), IPP_TAG_OPERATION, IPP_TAG_MIMETYPE, "document-format", nullptr,
                     kFormat);
  cups_.ippAddBoolean(request.get(), IPP_TAG_OPERATION, "last-document", 1);
  Ask(std::move(request), report);
}

// Takes back a job whose document did not arrive, so that the queue never prints half a
// report. The connection the failure came on may be in any state, so the cancel goes on a new
// one; signals wait until afterwards. True when the printer took the cancel.
bool Submission::CancelJob(int jobId, Clock::time_point by) noexcept {
  try {
    IppConnection cancel(cups_, "", deadline_, timeout_, whileWaiting_, -1);
    cancel.Quieten();
    cancel.EndBy(by);
    cancel.Connect(target_.server);
    IppMessage request = Request(cancel, IPP_OP_CANCEL_JOB);
    cups_.ippAddInteger(request.get(), IPP_TAG_OPERATION, IPP_TAG_INTEGER, "job-id", jobId);
    const IppMessage answer = cancel.Exchange(request.release(), target_.resource);
    return cups_.ippGetStatusCode(answer.get()) < IPP_STATUS_REDIRECTION_OTHER_SITE;
  } catch (...) {
    return false;
  }
}

// A job created and not filled is cancelled, whatever stopped it, within the report's
// deadline; when the cancel cannot be sent, the fault says the job may still be there.
void Submission::Print(const PrinterChoice& choice, const std::string& report) {
  cups_.cupsSetPasswordCB2(GivePassword, &credentials_);
  target_ = choice.kind == PrinterChoice::Kind::kAddress ? FromAddress(choice.value)
                                                         : FromScheduler(choice);
  CheckPrinterState();
  // From the job's creation on, time is kept back for its cancel.
  connection_.KeepBack(std::min<Clock::duration>(kCancelTime, timeout_ / 2));
  const int jobId = CreateJob();
  try {
    SendDocument(jobId, report);
  } catch (const Fault& fault) {
    connection_.Close();
    if (!CancelJob(jobId, deadline_.end()))
      throw Fault(std::string(fault.what()) + "; job " + std::to_string(jobId) +
                  " may remain in the queue");
    throw;
  } catch (...) {
    connection_.Close();
    CancelJob(jobId, std::min(deadline_.end(), Clock::now() + kCancelTimeAfterStop));
    throw;
  }
}

}  // namespace

// Keeps the choice; nothing is looked up until the first report is whole.
CupsPrinterPort::CupsPrinterPort(PrinterChoice choice, std::chrono::milliseconds timeout,
                                 std::function<void()> whileWaiting, std::string library,
                                 int signalFd)
    : choice_(std::move(choice)),
      timeout_(timeout),
      whileWaiting_(std::move(whileWaiting)),
      library_(std::move(library)),
      signalFd_(signalFd) {}

// The gathered bytes go as one job, or not at all; either way the next report starts afresh.
void CupsPrinterPort::EndReport() {
  const std::string report = std::exchange(report_, {});
  std::string label = ChoiceLabel(choice_);
  // The library is loaded by the first report that needs it, and looked for again after a
  // report that did not find it, so that installing it mends the next F7.
  if (!cups_) {
    std::string whyNot;
    cups_ = LoadCupsLibrary(library_, whyNot);
    if (!cups_)
      throw Fault("printer " + PrintableText(label) + ": " + whyNot);
  }
  Submission(*cups_, std::move(label), timeout_, whileWaiting_, signalFd_).Print(choice_, report);
}

}  // namespace quorvel
