/*
 * Plays an IPP printer on a loopback port, speaking just enough HTTP and IPP to answer well or to
 * misbehave in one chosen way. An acceptor thread gives each connection it serves a thread of its
 * own, which reads a request, records it and answers by the behaviour, while the test's thread
 * reads the record or waits on it. Record and counters share one mutex and condition variable; the
 * stop and accept flags are atomics. Waits on a socket are polls of 20 ms, after which the stop
 * flag and the deadline are looked at again.
 */
#include "printer/ipp_peer.h"

#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdlib>
#include <string_view>

namespace quorvel {

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kMostConnections = 16;

// IPP's building blocks, as the wire has them.
std::string Short(unsigned value) {
  return {static_cast<char>(value >> 8), static_cast<char>(value & 0xFF)};
}
std::string Long(std::uint32_t value) {
  return Short(value >> 16) + Short(value & 0xFFFF);
}
// Both lengths are 16-bit fields, so a name or value must stay under 65536 bytes. "job-id" with
// the value 12 comes to 15 bytes: the tag, 00 06, the name, 00 04, then 00 00 00 0C.
std::string Attribute(char tag, std::string_view name, std::string_view value) {
  return tag + Short(static_cast<unsigned>(name.size())) + std::string(name) +
         Short(static_cast<unsigned>(value.size())) + std::string(value);
}

// An answer's start: version 2.0, the status, the request's number and the two attributes every
// answer carries.
std::string AnswerHead(unsigned status, std::uint32_t requestId) {
  // The length 2 is given because the literal holds a zero byte, at which the string would
  // otherwise end. The group that 01 opens is left open: whoever sends a whole answer appends the
  // closing 03.
  return std::string("\x02\x00", 2) + Short(status) + Long(requestId) + "\x01" +
         Attribute('\x47', "attributes-charset", "utf-8") +
         Attribute('\x48', "attributes-natural-language", "en");
}

std::string HttpAnswer(const std::string& body) {
  return "HTTP/1.1 200 OK\r\nContent-Type: application/ipp\r\nContent-Length: " +
         std::to_string(body.size()) + "\r\n\r\n" + body;
}

std::string Base64(std::string_view text) {
  static constexpr char kDigits[] =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  for (std::size_t i = 0; i < text.size(); i += 3) {
    // Going through unsigned char keeps bytes above 7F from spreading sign bits over the group.
    // Bytes past the end of the text show as '=': "a:b" gives "YTpi", "a" gives "YQ==".
    std::uint32_t group = static_cast<unsigned char>(text[i]) << 16;
    if (i + 1 < text.size())
      group |= static_cast<unsigned char>(text[i + 1]) << 8;
    if (i + 2 < text.size())
      group |= static_cast<unsigned char>(text[i + 2]);
    out += kDigits[(group >> 18) & 63];
    out += kDigits[(group >> 12) & 63];
    out += i + 1 < text.size() ? kDigits[(group >> 6) & 63] : '=';
    out += i + 2 < text.size() ? kDigits[group & 63] : '=';
  }
  return out;
}

}  // namespace

IppPeer::IppPeer(Options options) : options_(std::move(options)) {
  if (listener_.port() == 0)
    return;
  acceptor_ = std::thread([this] { Accept(); });
}

IppPeer::~IppPeer() {
  {
    // The flag is set under the mutex, though atomic, so that a held answer cannot check it and
    // then miss the notification before it sleeps.
    const std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  changed_.notify_all();
  // The acceptor is joined first, since it alone adds to connections_; after that the list can be
  // walked without a lock.
  if (acceptor_.joinable())
    acceptor_.join();
  for (std::thread& connection : connections_)
    connection.join();
}

std::vector<IppPeer::Request> IppPeer::Requests() const {
  const std::lock_guard lock(mutex_);
  return requests_;
}

bool IppPeer::WaitForRequests(std::size_t count, std::chrono::milliseconds timeout) const {
  std::unique_lock lock(mutex_);
  return changed_.wait_for(lock, timeout, [&] { return requests_.size() >= count; });
}

std::uint64_t IppPeer::Trickled() const {
  const std::lock_guard lock(mutex_);
  return trickled_;
}

bool IppPeer::WaitForTrickled(std::uint64_t bytes, std::chrono::milliseconds timeout) const {
  std::unique_lock lock(mutex_);
  return changed_.wait_for(lock, timeout, [&] { return trickled_ >= bytes; });
}

void IppPeer::ReleaseAnswer() {
  {
    const std::lock_guard lock(mutex_);
    // Releases add up, so one made before its report arrives is not lost: that report then goes
    // straight through.
    ++released_;
  }
  changed_.notify_all();
}

bool IppPeer::WaitForReleasedAnswers(std::size_t count, std::chrono::milliseconds timeout) const {
  std::unique_lock lock(mutex_);
  return changed_.wait_for(lock, timeout, [&] { return answeredHeld_ >= count; });
}

void IppPeer::Accept() {
  const auto until = Clock::now() + kLongest;
  int count = 0;
  while (!stopping_ && Clock::now() < until && count < kMostConnections) {
    pollfd waiting{listener_.fd(), POLLIN, 0};
    if (::poll(&waiting, 1, 20) <= 0)
      continue;
    const int fd = ::accept4(listener_.fd(), nullptr, nullptr, SOCK_CLOEXEC);
    if (fd < 0)
      continue;
    if (!accepting_) {
      ::close(fd);  // as a printer that has gone away: the connection is refused at once
      continue;
    }
    ++count;
    connections_.emplace_back([this, fd, count] {
      Serve(fd, count);
      ::close(fd);
    });
  }
}

// Reads the request line, the fields, and a body of the length they give.
bool IppPeer::ReadRequest(int fd, Request& request) {
  // The five seconds cover the whole request and start anew with each call, so a connection left
  // idle that long between requests is closed too.
  const auto until = Clock::now() + std::chrono::seconds(5);
  std::string bytes;
  std::size_t headEnd = std::string::npos;
  std::size_t wanted = std::string::npos;
  while (!stopping_ && Clock::now() < until) {
    if (headEnd == std::string::npos && (headEnd = bytes.find("\r\n\r\n")) != std::string::npos) {
      // Keeps the line end of the last field, which Authorised needs to match a field in that
      // place.
      request.head = bytes.substr(0, headEnd + 2);
      const std::size_t field = request.head.find("Content-Length:");
      // A header ending at 120 with "Content-Length: 50" wants 120 + 4 + 50 = 174 bytes; without
      // the field the body is taken as empty.
      wanted =
          headEnd + 4 +
          (field == std::string::npos ? 0 : std::strtoul(&request.head[field + 15], nullptr, 10));
    }
    if (bytes.size() >= wanted) {
      request.body = bytes.substr(headEnd + 4, wanted - headEnd - 4);
      // The operation follows the two version bytes, high byte first: 02 00 00 0B gives 0x000B. A
      // shorter body gives 0.
      request.operation = request.body.size() >= 4
                              ? (static_cast<unsigned char>(request.body[2]) << 8) |
                                    static_cast<unsigned char>(request.body[3])
                              : 0;
      return true;
    }
    pollfd waiting{fd, POLLIN, 0};
    if (::poll(&waiting, 1, 20) <= 0)
      continue;
    char piece[65536];
    const ssize_t n = ::read(fd, piece, sizeof piece);
    if (n <= 0 || bytes.size() > (8u << 20))
      return false;
    bytes.append(piece, static_cast<std::size_t>(n));
  }
  return false;
}

bool IppPeer::Authorised(const Request& request) const {
  if (options_.user.empty())
    return true;
  // The line end is part of the match, so credentials that merely begin with the expected ones
  // fail.
  return request.head.find("Authorization: Basic " +
                           Base64(options_.user + ":" + options_.password) + "\r\n") !=
         std::string::npos;
}

void IppPeer::Serve(int fd, int connection) {
  const auto until = Clock::now() + kLongest;
  // Writes all of the bytes while the program still reads; false once it has gone.
  const auto send = [&](std::string_view bytes) {
    while (!bytes.empty()) {
      if (stopping_ || Clock::now() >= until)
        return false;
      pollfd waiting{fd, POLLOUT, 0};
      if (::poll(&waiting, 1, 20) <= 0)
        continue;
      // MSG_NOSIGNAL turns a write to a closed connection into an error return; without it SIGPIPE
      // would end the test process.
      const ssize_t n = ::send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL);
      if (n <= 0)
        return false;
      bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
  };
  const auto drip = [&](std::string_view head) {
    if (!send(head))
      return;
    while (send("a"))
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
  };
  // One byte every kTrickleGap: the pause is measured from the previous byte, so that sleeping
  // late never lets a silence build up.
  const auto trickle = [&](std::string_view head) {
    if (!send(head))
      return;
    for (auto next = Clock::now(); send("a");) {
      {
        const std::lock_guard lock(mutex_);
        ++trickled_;
      }
      changed_.notify_all();
      // Due times step from the start, not from the wake-up: after sleeping 5 ms too long, the
      // next bytes find their times already past and go out at once until the schedule is caught
      // up.
      next += kTrickleGap;
      std::this_thread::sleep_until(next);
    }
  };
  const auto flood = [&](std::uint32_t requestId) {
    if (!send("HTTP/1.1 200 OK\r\nContent-Type: application/ipp\r\n"
              "Content-Length: 2147483647\r\n\r\n" +
              AnswerHead(0, requestId)))
      return;
    std::string attributes;
    for (int i = 0; i < 256; ++i)
      attributes += Attribute('\x41', "printer-info", "an attribute that never ends");
    while (send(attributes)) {
    }
  };
  int served = 0;  // requests on this connection
  for (;;) {
    Request request;
    request.connection = connection;
    if (!ReadRequest(fd, request))
      return;
    const bool first = ++served == 1;
    {
      // Recorded before the answer, so WaitForRequests may return while the answer is still to
      // come; a request that gets 401 counts too.
      const std::lock_guard lock(mutex_);
      requests_.push_back(request);
    }
    changed_.notify_all();
    // Bytes 4 to 7 are echoed in the answer, by which an IPP client pairs it with its request. A
    // body too short for them gives 1.
    const std::uint32_t requestId =
        request.body.size() >= 8
            ? static_cast<std::uint32_t>(static_cast<unsigned char>(request.body[4]) << 24 |
                                         static_cast<unsigned char>(request.body[5]) << 16 |
                                         static_cast<unsigned char>(request.body[6]) << 8 |
                                         static_cast<unsigned char>(request.body[7]))
            : 1;
    const bool document = request.operation == 0x0006;  // Send-Document
    // A case that returns makes the connection close; one that breaks leaves this request to the
    // working printer below.
    switch (options_.behaviour) {
      case Behaviour::kEndlessChunks: {
        if (!send("HTTP/1.1 200 OK\r\nContent-Type: application/ipp\r\n"
                  "Transfer-Encoding: chunked\r\n\r\n"))
          return;
        const std::string chunk = "1000\r\n" + std::string(4096, 'x') + "\r\n";
        while (send(chunk)) {
        }
        return;
      }
      case Behaviour::kEndlessAttributes:
        flood(requestId);
        return;
      case Behaviour::kEndlessContinue:
        while (send("HTTP/1.1 100 Continue\r\n\r\n")) {
        }
        return;
      case Behaviour::kEndlessErrorPage: {
        // With neither a length nor chunks, an HTTP/1.1 page runs until the connection closes, so
        // the client cannot tell where it ends.
        if (!send("HTTP/1.1 500 Internal Server Error\r\nContent-Type: text/html\r\n\r\n<html>"))
          return;
        while (send("<p>Something went wrong.</p>\n")) {
        }
        return;
      }
      case Behaviour::kDrip:
        drip("HTTP/1.1 200 OK\r\nX-Slow: ");
        return;
      case Behaviour::kStream: {
        if (!send("HTTP/1.1 200 OK\r\nContent-Type: application/ipp\r\n"
                  "Transfer-Encoding: chunked\r\n\r\n"))
          return;
        const std::string chunk = "64\r\n" + std::string(100, 'x') + "\r\n";
        while (send(chunk))
          std::this_thread::sleep_for(std::chrono::milliseconds(1));
        return;
      }
      case Behaviour::kRefusal: {
        const std::string answer = AnswerHead(0x0400, requestId) +
                                   Attribute('\x41', "status-message", options_.statusMessage) +
                                   "\x03";
        if (!send(HttpAnswer(answer)))
          return;
        continue;
      }
      case Behaviour::kBreakAtDocument:
      case Behaviour::kGoneAtDocument:
        if (document) {
          // Cleared before the connection closes, so a client that sees the hang-up and connects
          // again is not served.
          if (options_.behaviour == Behaviour::kGoneAtDocument)
            accepting_ = false;
          return;  // hangs up without a word
        }
        break;
      case Behaviour::kDripAtDocument:
        if (document) {
          drip("HTTP/1.1 200 OK\r\nX-Slow: ");
          return;
        }
        break;
      case Behaviour::kTrickledHeader:
        trickle("HTTP/1.1 200 OK\r\nX-Slow: ");
        return;
      case Behaviour::kTrickledChunkSize:
        // The size line opens with 1, and each trickled "a" is a hexadecimal digit too, so the
        // line stays well formed as it grows.
        trickle(
            "HTTP/1.1 200 OK\r\nContent-Type: application/ipp\r\n"
            "Transfer-Encoding: chunked\r\n\r\n1");
        return;
      case Behaviour::kLookupFlood:
        if (!first) {
          flood(requestId);
          return;
        }
        break;
      case Behaviour::kLookupTrickle:
        if (!first) {
          trickle("HTTP/1.1 200 OK\r\nX-Slow: ");
          return;
        }
        break;
      case Behaviour::kHeldAtDocument:
        if (document) {
          std::unique_lock lock(mutex_);
          // Reports are numbered from 0 in order of arrival: report 0 goes at the first release,
          // report 1 needs two. A timeout or a stop hangs up unanswered.
          const std::size_t held = heldSoFar_++;
          if (!changed_.wait_until(lock, until, [&] { return stopping_ || released_ > held; }) ||
              stopping_)
            return;
        }
        break;
      case Behaviour::kPrinter:
        break;
    }
    // A printer that works.
    if (!Authorised(request)) {
      // The zero length ends this answer and keeps the connection usable for a retry with
      // credentials.
      if (!send("HTTP/1.1 401 Unauthorized\r\nWWW-Authenticate: Basic realm=\"printer\"\r\n"
                "Content-Length: 0\r\n\r\n"))
        return;
      continue;
    }
    std::string answer = AnswerHead(0, requestId);
    if (request.operation == 0x000B)  // Get-Printer-Attributes
      answer += "\x04" + Attribute('\x23', "printer-state", Long(3)) +
                Attribute('\x22', "printer-is-accepting-jobs", "\x01");
    if (request.operation == 0x0005)  // Create-Job
      answer += "\x02" + Attribute('\x21', "job-id", Long(12));
    if (!send(HttpAnswer(answer + "\x03")))
      return;
    // Counted only once send has taken the last byte: the answer has been written whole, though
    // the client may not have read it yet.
    if (options_.behaviour == Behaviour::kHeldAtDocument && document) {
      {
        const std::lock_guard lock(mutex_);
        ++answeredHeld_;
      }
      changed_.notify_all();
    }
  }
}

}  // namespace quorvel
