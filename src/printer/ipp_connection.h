#pragma once

#include <cups/cups.h>

#include <chrono>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "printer/connection_watchdog.h"
#include "printer/cups_library.h"
#include "printer/ipp_message.h"
#include "printer/printer_deadline.h"

namespace quorvel {

// Where to connect, and what to say when nothing answers there.
struct IppServer {
  std::string host;  // a name, an address, or the path of a local socket
  int port = 0;
  http_encryption_t encryption = HTTP_ENCRYPTION_IF_REQUESTED;
  std::string noAnswer;
};

// One connection to a printer or a scheduler, under the deadline of the report it serves (which
// its connections share). The
// program keeps that deadline itself: every read and write waits in slices of at most
// kWaitSlice, each followed by a look at the user's signals (whileWaiting) and at the clock,
// whether data is arriving or not; an answer is read to its end up to kLargestAnswer. Where
// libcups reads on its own (a trickled line, the lookup of a destination), a watchdog cuts the
// connection at the deadline or for a signal left waiting. Every failure is the one Fault,
// "printer LABEL: REASON", with what came from outside made printable.
class IppConnection {
 public:
  using Clock = std::chrono::steady_clock;
  static constexpr std::chrono::milliseconds kWaitSlice{20};
  // How long libcups waits in its own loops before it calls back: a peer that sends a byte now
  // and then cannot keep the program from its deadline or from the user's signals.
  static constexpr std::chrono::milliseconds kLibraryWait{1};

  // `signalFd` is readable while a signal waits for whileWaiting; -1 when signals are left for
  // later.
  IppConnection(const CupsLibrary& cups, std::string label, PrinterDeadline& deadline,
                std::chrono::milliseconds timeout, const std::function<void()>& whileWaiting,
                int signalFd);
  IppConnection(const IppConnection&) = delete;
  IppConnection& operator=(const IppConnection&) = delete;

  // Connects in slices; a refusal is a fault at once.
  void Connect(const IppServer& server);
  // Posts the request (taking it) with the document after it, and returns the answer, whatever
  // its IPP status. When the printer asks who is printing, it is told once, if the password
  // callback knows, and the request is posted again on a new connection. Nothing is sent twice
  // otherwise: a job must not be created twice.
  IppMessage Exchange(ipp_t* request, const std::string& resource,
                      const std::string& document = {});
  // The connection, for libcups to ask through; AfterWait must follow.
  http_t* http() const { return http_.get(); }
  // Throws what ended libcups' last wait, if anything did: the user's stop, or the deadline.
  void AfterWait();

  [[noreturn]] void Fail(std::string_view reason) const;
  // The fault for an answer that refuses.
  [[noreturn]] void FailStatus(ipp_t* answer) const;
  // Takes a message of libcups' making.
  IppMessage Own(ipp_t* message) const { return IppMessage(message, {cups_.ippDelete}); }

  // The printer's name in faults from now on.
  void SetLabel(std::string label) { label_ = std::move(label); }
  // What "not found" means for this printer.
  void SetNotFound(std::string reason) { notFound_ = std::move(reason); }
  // Keeps this much of the report's time back for what must follow.
  void KeepBack(Clock::duration time);
  // Ends this connection's work by then at the latest.
  void EndBy(Clock::time_point latest);
  // Where libcups reads answers of any size itself: the connection is cut past this many bytes
  // received (0 lifts the limit).
  void LimitReading(std::uint64_t bytes) { watchdog_.LimitReading(bytes); }
  // Sets how long libcups waits in its own loops before it calls back.
  void SetLibraryWait(std::chrono::milliseconds wait);
  // Hangs up, so that a printer that serves one connection at a time can take the next.
  void Close() {
    watchdog_.Disarm();
    http_.reset();
  }
  // For tidying up after a failure: the user's signals are left for later.
  void Quieten() { quiet_ = true; }

 private:
  static int OnSlice(http_t*, void* self);
  int KeepWaiting() noexcept;
  // Looks at the user's signals (now and then) and at the deadline; throws when either ends
  // the wait.
  void Check();
  // Lets whileWaiting act on the user's signals; the time it takes is not the printer's.
  void Look();
  Clock::time_point Deadline() const;
  // Has the watchdog watch the socket libcups now uses, with the deadline now in force.
  void Watch();
  [[noreturn]] void FailBroken();
  [[noreturn]] void FailTimeout() const;
  void Post(const std::string& resource, const std::string& body);
  int ReadStatus();
  std::string ReadBody();

  struct HttpClose {
    decltype(&::httpClose) httpClose = nullptr;
    void operator()(http_t* http) const { httpClose(http); }
  };

  const CupsLibrary& cups_;
  std::string label_;
  PrinterDeadline& deadline_;
  Clock::duration keptBack_{};
  Clock::time_point latest_ = Clock::time_point::max();
  std::chrono::milliseconds timeout_;
  const std::function<void()>& whileWaiting_;
  Clock::time_point lastLook_{};
  std::string notFound_ = "no such destination";
  IppServer server_;
  bool quiet_ = false;
  std::exception_ptr stopped_;  // what a callback threw, thrown again once out of libcups
  ConnectionWatchdog watchdog_;
  std::unique_ptr<http_t, HttpClose> http_{nullptr, HttpClose{cups_.httpClose}};
};

}  // namespace quorvel
