#pragma once

#include <chrono>
#include <cstdint>
#include <mutex>
#include <thread>

#include "printer/stopped_time.h"

namespace quorvel {

// Ends whatever libcups is doing on a connection when the program must get on: the deadline has
// passed, or a signal of the user's has waited kSignalGrace without the program looking at it
// while libcups reads a trickled line by itself and never calls back. It shuts the connection's
// socket down, so that every read and write on it fails at once and the program's own code
// raises the fault or acts on the signal. It cuts only while the program is inside a call of
// libcups' (EnterLibrary to LeaveLibrary): in its own waits the program keeps its deadline and
// looks at the signals itself, and a report is never lost to a signal it was about to act on.
// The thread is started by the first Watch and joined by the destructor; everything it shares
// with the program is behind one mutex. The socket is held through a duplicate of its
// descriptor, so a number libcups closes and reuses is never touched.
//
// While it watches a socket the thread also wakes every kBeat, so that a silence of the whole
// process longer than StoppedTime::kLongestSilence (it was stopped from outside) is told from the
// program's waiting, by whichever of the two threads wakes first: the deadline moves on by it.
class ConnectionWatchdog {
 public:
  using Clock = std::chrono::steady_clock;
  // Longer than the program ever goes between two looks at the signals in its own code (a wait
  // slice and a look interval), short enough to act on a signal within 0.1 s.
  static constexpr std::chrono::milliseconds kSignalGrace{60};

  // How often the bytes received are counted while reading is limited.
  static constexpr std::chrono::milliseconds kCountEvery{5};
  // How often the thread wakes while it watches a socket.
  static constexpr std::chrono::milliseconds kBeat{50};

  enum class Cut { kNone, kDeadline, kSignal, kTooMuch };

  // `signalFd` is readable while a signal waits for the program; -1 when none are watched.
  explicit ConnectionWatchdog(int signalFd);
  ~ConnectionWatchdog();
  ConnectionWatchdog(const ConnectionWatchdog&) = delete;
  ConnectionWatchdog& operator=(const ConnectionWatchdog&) = delete;

  // Watches the socket from now on, with this deadline; the same socket again only moves the
  // deadline. False when the watch cannot be kept (no descriptor or thread to be had).
  bool Watch(int socketFd, Clock::time_point deadline);
  // Stops watching, as before a socket is replaced or closed.
  void Disarm();
  // Around a call of libcups' that may read, write or wait by itself: only then is the socket
  // cut.
  void EnterLibrary();
  void LeaveLibrary();
  // Around the program's own look at the signals, which may stop the process for as long as the
  // user keeps it suspended: nothing is cut meanwhile. End takes the deadline as the look left
  // it.
  void BeginLook();
  void EndLook(Clock::time_point deadline);
  // The program is awake now (it says so at least every wait slice): the time the process stood
  // still since it or the thread last was, which the program's deadline moves on by, as the
  // thread's has.
  Clock::duration Awake();
  // libcups now waits this long before it calls back, and the program looks at the signals then:
  // a signal is taken to be left waiting only kSignalGrace after that.
  void SetLibraryWait(Clock::duration wait);
  // Cuts the socket once it has received `bytes` more than it had by now, where libcups reads
  // an answer of any size itself; 0 lifts the limit. A socket that does not count what it receives
  // (a local one, to the system's own scheduler) is not limited.
  void LimitReading(std::uint64_t bytes);
  // Why the socket was cut, if it was; kept until the next socket is watched.
  Cut cut() const;

 private:
  void Run();
  void Wake();
  // Called with the mutex held.
  void CutNow(Cut why);
  void Release();

  const int signalFd_;
  int wakeRead_ = -1;
  int wakeWrite_ = -1;
  mutable std::mutex mutex_;
  int socket_ = -1;  // a duplicate of the watched socket's descriptor
  std::uint64_t socketId_ = 0;
  // The thread's deadline runs ahead of the program's by the stopped time the program has not
  // yet been told of.
  Clock::time_point deadline_{};
  Clock::duration untold_{};
  StoppedTime stopped_;
  Clock::duration grace_ = kSignalGrace;
  std::uint64_t readLimit_ = 0;  // what the socket may have received in all; 0 for no limit
  std::uint64_t readAllowance_ = 0;
  bool looking_ = false;
  std::uint64_t looks_ = 0;
  bool inLibrary_ = false;
  std::uint64_t libraryCalls_ = 0;
  Cut cut_ = Cut::kNone;
  bool stopping_ = false;
  std::thread thread_;
};

}  // namespace quorvel
