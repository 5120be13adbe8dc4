#include "printer/cups_printer_port.h"

#include <cups/cups.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <utility>

#include "base/fault.h"
#include "base/printable_text.h"
#include "printer/destination_lookup.h"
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
        connection_(cups, std::move(label), deadline_, timeout, whileWaiting, signalFd),
        destination_(cups, connection_) {}
  Submission(const Submission&) = delete;
  Submission& operator=(const Submission&) = delete;

  void Print(const PrinterChoice& choice, const std::string& report);

 private:
  IppMessage Request(IppConnection& connection, ipp_op_t operation) const;
  // Sends the request and returns the answer, a fault when it refuses.
  IppMessage Ask(IppMessage request, const std::string& document = {});
  void CheckPrinterState();
  int CreateJob();
  void SendDocument(int jobId, const std::string& report);
  bool CancelJob(int jobId, Clock::time_point by) noexcept;

  const CupsLibrary& cups_;
  PrinterDeadline deadline_;
  std::chrono::milliseconds timeout_;
  const std::function<void()>& whileWaiting_;
  IppConnection connection_;
  DestinationLookup destination_;
  IppTarget target_;
};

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
  if (const cups_dest_t* chosen = destination_.destination()) {
    cups_.cupsEncodeOptions2(request.get(), chosen->num_options, chosen->options,
                             IPP_TAG_OPERATION);
    cups_.cupsEncodeOptions2(request.get(), chosen->num_options, chosen->options, IPP_TAG_JOB);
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
  target_ = destination_.Find(choice);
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

CupsPrinterPort::CupsPrinterPort(PrinterChoice choice, std::chrono::milliseconds timeout,
                                 std::function<void()> whileWaiting, std::string library,
                                 int signalFd)
    : choice_(std::move(choice)),
      timeout_(timeout),
      whileWaiting_(std::move(whileWaiting)),
      library_(std::move(library)),
      signalFd_(signalFd) {}

// Whether the job goes or not, the next report starts afresh.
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
