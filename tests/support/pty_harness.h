#pragma once

#include <sys/types.h>
#include <termios.h>

#include <chrono>
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct VTerm;
struct VTermScreen;
struct winsize;

namespace quorvel {

// A program run on a pseudo-terminal whose screen is kept by libvterm, as a user's terminal
// would show it. Waits re-check their condition after every read, so they end as soon as the
// screen is right; nothing here synchronises by sleeping.
class PtySession {
 public:
  static constexpr std::chrono::milliseconds kTimeout{10'000};

  struct Options {
    std::vector<std::string> args;  // after the program name
    // "NAME=value" entries over the defaults TERM=xterm-256color and LANG=C.UTF-8 (the
    // sanitizers' settings pass through); "NAME=" removes a default.
    std::vector<std::string> env;
    int rows = 25;
    int cols = 80;
    // The window size the pty reports, when it is to differ from the emulator's rows and cols:
    // a window far larger than any screen a test reads (0: the emulator's).
    int windowRows = 0;
    int windowCols = 0;
    // false: the terminal has no alternate screen, so what the program leaves on the screen stays
    // there after it ends.
    bool alternateScreen = true;
    // true: the program runs in a process group of its own under a stand-in for a shell with job
    // control, so that the suspend key can stop it.
    bool jobControl = false;
    // How the terminal answers the program's queries.
    enum class Answers {
      kDeviceAttributes,  // the device attributes only, as a terminal without the kitty protocol
      kKeyboardProtocol,  // the kitty keyboard-protocol query as well, ahead of the attributes
      kNone,              // nothing at all
    };
    Answers answers = Answers::kDeviceAttributes;
    // true: the answers are held back until ReleaseAnswers, as over a slow link.
    bool holdAnswers = false;
    // A character cell's size in pixels; 0: the terminal does not say.
    int cellPixelWidth = 0;
    int cellPixelHeight = 0;
    // Where the terminal says it: in the window's pixel size that the pty reports, as kitty and
    // xterm do, or only in its answer to the cell-size query CSI 16 t.
    enum class CellSizeTold { kInWindowSize, kInAnswer };
    CellSizeTold cellSizeTold = CellSizeTold::kInWindowSize;
  };

  PtySession(const std::string& program, Options options);
  // Kills the program if it is still running.
  ~PtySession();
  PtySession(const PtySession&) = delete;
  PtySession& operator=(const PtySession&) = delete;

  // Types bytes, as the terminal would send them for keys.
  void Send(std::string_view bytes);
  // Waits until the condition holds; false when it still does not at the timeout.
  bool WaitFor(const std::function<bool()>& condition,
               std::chrono::milliseconds timeout = kTimeout);
  // Waits until rows from firstRow on show the picture: lines of glyphs each ending in "|", one
  // per row, with an optional newline at either end.
  bool WaitForPicture(std::string_view picture, int firstRow = 1,
                      std::chrono::milliseconds timeout = kTimeout);
  // Waits until the program has read every byte sent to it and sleeps waiting for more, and all
  // it wrote before that has been taken in.
  bool WaitIdle(std::chrono::milliseconds timeout = kTimeout);

  // Sends the answers held back so far, and from now on answers at once.
  void ReleaseAnswers();
  // Throws away what was typed and not yet read, as a shell reading the terminal while the
  // program is stopped.
  void FlushTypedInput();
  // Waits until the program has read all that was sent and sleeps waiting for input with no
  // deadline of its own: nothing it read is still pending, such as half a key or a paste whose
  // end has not come.
  bool WaitWithoutDeadline(std::chrono::milliseconds timeout = kTimeout);
  // The program's peak resident memory so far, in KiB.
  long PeakMemoryKiB() const;
  // Bytes typed that have reached the program's input queue and that it has not read yet.
  std::size_t InputWaiting() const;

  // Changes the window size, as a user dragging the terminal's corner.
  void Resize(int rows, int cols);
  // Changes the cell's size in pixels, as a change of font size: the pty reports it with the next
  // Resize, and the terminal answers the next cell-size query with it.
  void SetCellPixels(int width, int height);
  // Changes only the size the pty reports, up to 65535 each way; the emulator keeps its own, so
  // the screen still reads as its top-left part.
  void ReportWindowSize(int rows, int cols);
  void Signal(int signal);
  // Sends a signal to the program's whole process group, as a terminal's interrupt key would.
  void SignalGroup(int signal);
  // Closes the terminal's side of the pty, as a terminal window being closed.
  void CloseTerminal();
  // Waits for the program to end and returns its wait status; nullopt at the timeout.
  std::optional<int> WaitExit(std::chrono::milliseconds timeout = kTimeout);

  // One row as UTF-8 text, all its cells; rows are 1-based.
  std::string Row(int row) const;
  // Rows as a picture: each row's glyphs, then "|\n".
  std::string Picture(int firstRow = 1, int lastRow = 0) const;
  int Rows() const { return rows_; }
  int Cols() const { return cols_; }
  bool CursorVisible() const { return cursorVisible_; }
  // The cursor's position, 1-based.
  int CursorRow() const { return cursorRow_; }
  int CursorCol() const { return cursorCol_; }
  bool AltScreen() const { return altScreen_; }

  // The terminal's modes when the program was started, and now (once it has ended: then).
  const termios& ModesAtStart() const { return modesAtStart_; }
  termios Modes() const;
  // Every byte the program has written to the terminal so far: their count, and the bytes.
  std::size_t BytesReceived() const { return bytesReceived_; }
  const std::string& Output() const { return output_; }
  // What the program wrote on its standard error, which goes to a pipe, not to the screen.
  const std::string& ErrorOutput() const { return errorOutput_; }
  pid_t pid() const { return program_; }
  // Whether the program is stopped, as by the suspend key.
  bool ProgramStopped() const;

 private:
  // Reads whatever the program wrote, waiting up to `wait` for the first byte.
  void Pump(std::chrono::milliseconds wait);
  void FeedScreen(const char* bytes, std::size_t length);
  // Answers the program as the terminal would, now or when the answers are released.
  void Answer(std::string_view bytes);
  bool Exited();
  void TakeLastOutput();
  std::size_t BytesReadByProgram() const;
  bool ProgramSleepsInPoll() const;
  // The window size the pty reports for so many rows and columns.
  winsize WindowSize(int rows, int cols) const;

  int master_ = -1;
  int slave_ = -1;  // kept open while the program runs, for its modes and its unread input
  int errorPipe_ = -1;
  pid_t child_ = -1;    // the process waited for: the program, or the stand-in shell
  pid_t program_ = -1;  // the program itself
  std::optional<int> status_;
  VTerm* vterm_ = nullptr;
  VTermScreen* screen_ = nullptr;
  int rows_;
  int cols_;
  bool cursorVisible_ = true;
  int cursorRow_ = 1;
  int cursorCol_ = 1;
  Options::Answers answers_;
  bool holdAnswers_;
  std::string heldAnswers_;
  std::string output_;
  std::size_t queriesSeen_ = 0;      // keyboard-protocol queries in the output so far
  std::size_t cellQueriesSeen_ = 0;  // cell-size queries in the output so far
  int cellPixelWidth_;
  int cellPixelHeight_;
  Options::CellSizeTold cellSizeTold_;
  bool altScreen_ = false;
  termios modesAtStart_{};
  termios modesAtExit_{};
  std::size_t bytesReceived_ = 0;
  // The program's read count once it has read all that was sent, keys and answers alike.
  std::size_t readTarget_ = 0;
  std::string errorOutput_;

  friend struct PtySessionCallbacks;
};

// A run without a terminal: standard output and standard error go to pipes, standard input is
// /dev/null or, with `terminalInput`, a pseudo-terminal.
struct PlainRun {
  int status = -1;  // the wait status
  std::string output;
  std::string errorOutput;
};
PlainRun RunWithoutTerminal(const std::string& program, const std::vector<std::string>& args,
                            bool terminalInput = false);

}  // namespace quorvel
