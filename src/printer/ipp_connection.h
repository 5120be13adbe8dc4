#pragma once

#include <cups/cups.h>

#include <chrono>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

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
  // What the host is to the user, when its name is not found ("host name", "scheduler's host
  // name NAME").
  std::string hostRole = "host name";
  // The host's addresses, once looked up: every connection of the report goes to them, and
  // libcups never looks the name up itself. It keeps the name, for the Host field and TLS.
  std::shared_ptr<http_addrlist_t> addresses;
};

// One connection to a printer or a scheduler, under the deadline of the report it serves (which
// its connections share). The program keeps that deadline itself, the lookup of the host's name
// included: every wait is its own, in slices of at most kWaitSlice, and ends early for a signal
// of the user's; each is followed by a look at the signals (whileWaiting) and at the clock,
// whether data is arriving or not; an answer is read to its end up to kLargestAnswer. Where
// libcups reads on its own (a trickled line, the lookup of a destination), a watchdog cuts the
// connection at the deadline or for a signal left waiting. At the deadline, what the printer has
// sent is still read, for kLateReading at most, so that an answer that has come is never thrown
// away. Every failure is the one Fault, "printer LABEL: REASON", with what came from outside made
// printable.
class IppConnection {
 public:
  using Clock = std::chrono::steady_clock;
  static constexpr std::chrono::milliseconds kWaitSlice{20};
  // How long libcups waits in its own loops before it calls back: a peer that sends a byte now
  // and then cannot keep the program from its deadline or from the user's signals.
  static constexpr std::chrono::milliseconds kLibraryWait{1};
  // How long past the deadline an answer that has come is still read.
  static constexpr std::chrono::milliseconds kLateReading{50};

  // `signalFd` is readable while a signal waits for whileWaiting; -1 when signals are left for
  // later.
  IppConnection(const CupsLibrary& cups, std::string label, PrinterDeadline& deadline,
                std::chrono::milliseconds timeout, const std::function<void()>& whileWaiting,
                int signalFd);
  IppConnection(const IppConnection&) = delete;
  IppConnection& operator=(const IppConnection&) = delete;

  // Connects in slices, once the host's name is looked up (when the server carries no addresses
  // yet); a refusal is a fault at once.
  void Connect(const IppServer& server);
  // The server connected to, with the addresses its name was found at.
  const IppServer& server() const { return server_; }
  // Posts the request (taking it) with the document after it, and returns the answer, whatever
  // its IPP status. When the printer asks who is printing, it is told once, if the password
  // callback knows, and the request is posted again on a new connection. Nothing is sent twice
  // otherwise: a job must not be created twice.
  IppMessage Exchange(ipp_t* request, const std::string& resource,
                      const std::string& document = {});
  // The connection, for libcups to ask through, inside ByLibrary; AfterWait must follow.
  http_t* http() const { return http_.get(); }
  // Makes a call of libcups' that may read, write or wait by itself: the watchdog may cut the
  // connection meanwhile.
  template <typename Call>
  auto ByLibrary(Call&& call) {
    const LibraryCall inside(watchdog_);
    return std::forward<Call>(call)();
  }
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
  struct LibraryCall {
    explicit LibraryCall(ConnectionWatchdog& watchdog) : watchdog(watchdog) {
      watchdog.EnterLibrary();
    }
    ~LibraryCall() { watchdog.LeaveLibrary(); }
    LibraryCall(const LibraryCall&) = delete;
    LibraryCall& operator=(const LibraryCall&) = delete;
    ConnectionWatchdog& watchdog;
  };

  static int OnSlice(http_t*, void* self);
  int KeepWaiting() noexcept;
  // Takes in the time the process stood still, and looks at the user's signals now and then,
  // and at once when one has come.
  void LookIfDue();
  // Looks if due, and at the deadline; throws when either ends the wait.
  void Check();
  // The same, but past the deadline it returns true, for kLateReading, so that what has come
  // can be read without waiting.
  bool Late();
  // Waits up to `ms` for something to read, or for a signal of the user's; true when there is
  // something to read (or the connection has failed, for libcups to say so).
  bool Readable(int ms);
  // Waits a slice for more of the answer: true when there is some; past the deadline, only what
  // has come is read, and then the deadline's fault.
  bool AnswerReadable();
  // Waits up to `ms` for the descriptor to be readable, or for a signal of the user's; true when
  // the descriptor is (or has failed).
  bool WaitFor(int fd, int ms);
  // The host's addresses, looked up in slices before the deadline.
  std::shared_ptr<http_addrlist_t> Resolve(const IppServer& server);
  // Lets whileWaiting act on the user's signals; the time it takes is not the printer's.
  void Look();
  Clock::time_point Deadline() const;
  // The watchdog's, which leaves the program its late reading.
  Clock::time_point WatchdogDeadline() const { return Deadline() + kLateReading; }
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
  const int signalFd_;
  Clock::time_point lastLook_{};
  bool signalWaiting_ = false;  // a wait ended for a signal, which the next check looks at
  std::optional<Clock::time_point> lateSince_;
  std::string notFound_ = "no such destination";
  IppServer server_;
  bool quiet_ = false;
  std::exception_ptr stopped_;  // what a callback threw, thrown again once out of libcups
  ConnectionWatchdog watchdog_;
  std::unique_ptr<http_t, HttpClose> http_{nullptr, HttpClose{cups_.httpClose}};
};

}  // namespace quorvel
