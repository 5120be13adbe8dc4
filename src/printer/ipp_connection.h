#pragma once

#include <cups/cups.h>

#include <chrono>
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "printer/cups_library.h"

namespace quorvel {

struct IppMessageDelete {
  decltype(&::ippDelete) ippDelete = nullptr;
  void operator()(ipp_t* message) const { ippDelete(message); }
};
// An IPP request or answer, deleted with its owner.
using IppMessage = std::unique_ptr<ipp_t, IppMessageDelete>;

// Where to connect, and what to say when nothing answers there.
struct IppServer {
  std::string host;  // a name, an address, or the path of a local socket
  int port = 0;
  http_encryption_t encryption = HTTP_ENCRYPTION_IF_REQUESTED;
  std::string noAnswer;
};

// One connection to a printer or a scheduler for the time of one report: one deadline for all of
// it, the user's signals looked at in every wait (whileWaiting, at least every 0.1 s), and every
// failure the one Fault, "printer LABEL: REASON". Requests are sent by hand rather than through
// cupsDoRequest, whose wait for a "100 Continue" lasts a second without looking at anything.
class IppConnection {
 public:
  static constexpr std::chrono::milliseconds kWaitSlice{100};

  IppConnection(const CupsLibrary& cups, std::string label, std::chrono::milliseconds timeout,
                const std::function<void()>& whileWaiting);
  IppConnection(const IppConnection&) = delete;
  IppConnection& operator=(const IppConnection&) = delete;

  // Connects in slices; a refusal is a fault at once.
  void Connect(const IppServer& server);
  // Posts the request (taking it) with the document after it, and returns the answer, whatever
  // its status. Nothing is ever sent twice: a job must not be created twice.
  IppMessage Exchange(ipp_t* request, const std::string& resource,
                      const std::string& document = {});
  // The connection, for libcups to ask through; AfterWait must follow.
  http_t* http() const { return http_.get(); }
  // Throws what ended the last wait, if anything did: the user's stop, or the deadline.
  void AfterWait();

  [[noreturn]] void Fail(std::string_view reason) const;
  // The fault for an answer that refuses, in the few words the user needs.
  [[noreturn]] void FailStatus(ipp_t* answer) const;
  // A new, empty message owned like an answer.
  IppMessage Own(ipp_t* message) const { return IppMessage(message, {cups_.ippDelete}); }

  // The printer's name in faults from now on.
  void SetLabel(std::string label) { label_ = std::move(label); }
  // What "not found" means for this printer.
  void SetNotFound(std::string reason) { notFound_ = std::move(reason); }
  // For tidying up after a failure: a short deadline of its own, and signals left for later.
  void Quieten(std::chrono::milliseconds time);

 private:
  static int OnSlice(http_t*, void* self);
  int KeepWaiting() noexcept;
  [[noreturn]] void FailBroken();

  struct HttpClose {
    decltype(&::httpClose) httpClose = nullptr;
    void operator()(http_t* http) const { httpClose(http); }
  };

  const CupsLibrary& cups_;
  std::string label_;
  std::chrono::milliseconds timeout_;
  std::chrono::steady_clock::time_point deadline_;
  const std::function<void()>& whileWaiting_;
  std::string notFound_ = "no such destination";
  bool quiet_ = false;
  bool timedOut_ = false;
  std::exception_ptr stopped_;  // what whileWaiting threw, thrown again once out of libcups
  std::unique_ptr<http_t, HttpClose> http_{nullptr, HttpClose{cups_.httpClose}};
};

}  // namespace quorvel
