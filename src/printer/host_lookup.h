#pragma once

#include <netdb.h>

#include <memory>
#include <string>

namespace quorvel {

// The addresses of a host name, looked up on a thread of its own: the system's resolver may take
// half a minute over a nameserver that never answers, and nothing can cut it short, so the
// program waits on fd() in its own slices, keeping its deadline and its user's signals, and
// abandons the lookup when it must get on. An abandoned lookup ends by itself, whenever the
// resolver gives up, and frees what it found.
class HostLookup {
 public:
  struct AddressesFree {
    void operator()(addrinfo* addresses) const { ::freeaddrinfo(addresses); }
  };
  using Addresses = std::unique_ptr<addrinfo, AddressesFree>;

  // Starts the lookup of the host's stream addresses at the port; started() is false when no
  // thread could be had.
  HostLookup(const std::string& host, int port);
  ~HostLookup();
  HostLookup(const HostLookup&) = delete;
  HostLookup& operator=(const HostLookup&) = delete;

  bool started() const { return started_; }
  // Readable once the lookup has ended.
  int fd() const;
  bool ended() const;
  // What the lookup found, once it has ended; null when the host has no address (or the
  // resolver could not say).
  Addresses Take();

 private:
  struct Shared;
  std::shared_ptr<Shared> shared_;
  bool started_ = false;
};

}  // namespace quorvel
