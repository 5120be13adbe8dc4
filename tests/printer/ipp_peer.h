#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "printer/loopback_listener.h"

namespace quorvel {

// An IPP printer of the tests' own on 127.0.0.1 that answers every request in one way, well or
// badly, as a hostile or broken printer or print server would. Each connection is served by a
// thread of its own that gives up when the program hangs up, when the peer is destroyed, or
// after kLongest at the latest.
class IppPeer {
 public:
  static constexpr std::chrono::seconds kLongest{30};
  // The pause between two bytes of a trickle: shorter than any silence libcups waits for, so
  // that only the program's own deadline can end one.
  static constexpr std::chrono::microseconds kTrickleGap{1000};

  enum class Behaviour {
    kPrinter,            // a printer that takes jobs (job 12), asking who prints when told to
    kEndlessChunks,      // a chunked answer whose chunks never end
    kEndlessAttributes,  // an answer that claims 2 GiB and sends attributes for ever
    kEndlessContinue,    // "100 Continue" for ever
    kEndlessErrorPage,   // a 500 whose page never ends
    kDrip,               // an answer's first line, then one byte every 50 ms, for ever
    kStream,             // a chunked answer of 100 bytes every millisecond, for ever
    kRefusal,            // an IPP refusal carrying `statusMessage`
    kBreakAtDocument,    // a printer that hangs up on the report; later connections are served
    kGoneAtDocument,     // the same, and no connection is taken after that
    kDripAtDocument,     // a printer that drips its answer to the report
    kTrickledHeader,     // a header line that never ends, one byte every millisecond
    kTrickledChunkSize,  // a chunked answer whose first chunk-size line never ends, likewise
    kLookupFlood,        // a scheduler that answers a connection's first request, then sends
                         // attributes for ever
    kLookupTrickle,      // the same, trickling a header line instead
    kHeldAtDocument,     // a printer that answers the report, whole, only once let to
                         // (ReleaseAnswer), as a slow printer would after a while
  };
  struct Options {
    Behaviour behaviour = Behaviour::kPrinter;
    std::string statusMessage;
    // When set, a request without "Authorization: Basic" for these gets 401.
    std::string user;
    std::string password;
  };
  // One request as it came: its request line and fields, and its body.
  struct Request {
    std::string head;
    std::string body;
    int connection = 0;  // which connection it came on, from 1
    int operation = 0;   // the IPP operation
  };

  explicit IppPeer(Behaviour behaviour, std::string statusMessage = {}, std::string user = {},
                   std::string password = {})
      : IppPeer(
            Options{behaviour, std::move(statusMessage), std::move(user), std::move(password)}) {}
  explicit IppPeer(Options options);
  ~IppPeer();
  IppPeer(const IppPeer&) = delete;
  IppPeer& operator=(const IppPeer&) = delete;

  int port() const { return listener_.port(); }
  // host:port, as CUPS_SERVER takes it.
  std::string server() const { return listener_.server(); }
  // The printer's address, with `userInfo` ("alice:s3cret@") when given.
  std::string Address(const std::string& userInfo = "") const {
    return "ipp://" + userInfo + server() + "/ipp/print";
  }
  std::vector<Request> Requests() const;
  // Waits until `count` requests have come in all; false at the timeout.
  bool WaitForRequests(std::size_t count, std::chrono::milliseconds timeout) const;
  // Bytes sent so far by the trickles, on every connection.
  std::uint64_t Trickled() const;
  // Waits until the trickles have sent `bytes` bytes in all; false at the timeout.
  bool WaitForTrickled(std::uint64_t bytes, std::chrono::milliseconds timeout) const;
  // Lets one held answer to a report go.
  void ReleaseAnswer();
  // Waits until `count` held answers have been sent whole; false at the timeout.
  bool WaitForReleasedAnswers(std::size_t count, std::chrono::milliseconds timeout) const;

 private:
  void Accept();
  void Serve(int fd, int connection);
  bool ReadRequest(int fd, Request& request);
  bool Authorised(const Request& request) const;

  Options options_;
  LoopbackListener listener_;
  std::atomic<bool> stopping_{false};
  std::atomic<bool> accepting_{true};
  mutable std::mutex mutex_;
  mutable std::condition_variable changed_;  // a request has come, or a byte been trickled
  std::vector<Request> requests_;
  std::uint64_t trickled_ = 0;
  std::size_t heldSoFar_ = 0;     // reports whose answer has been held
  std::size_t released_ = 0;      // held answers let go so far
  std::size_t answeredHeld_ = 0;  // held answers sent whole so far
  std::vector<std::thread> connections_;
  std::thread acceptor_;
};

}  // namespace quorvel
