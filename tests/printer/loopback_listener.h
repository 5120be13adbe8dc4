#pragma once

#include <string>

namespace quorvel {

// A TCP socket listening on 127.0.0.1 at a port the system chose, closed when it goes. The
// system accepts connections on it into its backlog whether or not anyone calls accept; port()
// is 0 when the socket could not be set up.
class LoopbackListener {
 public:
  LoopbackListener();
  ~LoopbackListener();
  LoopbackListener(const LoopbackListener&) = delete;
  LoopbackListener& operator=(const LoopbackListener&) = delete;

  int fd() const { return fd_; }
  int port() const { return port_; }
  // host:port, as CUPS_SERVER takes it.
  std::string server() const { return "127.0.0.1:" + std::to_string(port_); }
  // Ends an accept that waits on the socket, and every later one, at once.
  void StopAccepting() const;

 private:
  int fd_ = -1;
  int port_ = 0;
};

// A port on 127.0.0.1 that nothing listens on at this moment; 0 when none could be had.
int FreeLoopbackPort();

}  // namespace quorvel
