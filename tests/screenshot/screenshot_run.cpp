#include "screenshot/screenshot_run.h"

#include <stdexcept>
#include <string_view>

#include "support/pty_harness.h"

namespace quorvel {
namespace {

// Three stakes of a road curve of radius 350 m in a national grid, 110 m apart along it: the
// figures a surveyor types, to the millimetre.
constexpr std::string_view kCoordinates[] = {"5801283.558", "389323.527",  "5801329.838",
                                             "389224.280",  "5801404.518", "389144.196"};
constexpr std::string_view kEnter = "\r";
constexpr std::string_view kEsc = "\x1b";
constexpr std::string_view kF10 = "\x1b[21~";

// Keys once the program waits for them: it discards keys typed while it is busy.
void Type(PtySession& session, std::string_view keys) {
  session.Send(keys);
  if (!session.WaitIdle())
    throw std::runtime_error("the program did not take the key");
}

void WaitForText(PtySession& session, int row, std::string_view text) {
  if (!session.WaitFor([&] { return session.Row(row).find(text) != std::string::npos; }))
    throw std::runtime_error("row " + std::to_string(row) + " does not show \"" +
                             std::string(text) + "\":\n" + session.Picture());
}

ScreenFrame Frame(const PtySession& session, std::string caption) {
  ScreenFrame frame{std::move(caption), {}};
  for (int row = 1; row <= session.Rows(); ++row)
    frame.rows.push_back(CellsOfUtf8(session.Row(row)));
  return frame;
}

}  // namespace

std::vector<ScreenFrame> TakeScreenshot(const std::string& program) {
  PtySession::Options options;
  options.rows = kScreenshotRows;
  options.cols = kScreenshotCols;
  PtySession session(program, options);
  WaitForText(session, 1, "Quorvel");
  if (!session.WaitIdle())
    throw std::runtime_error("the program does not wait for a key");
  // Keys that arrive together while the screen waits are taken in order, as from a fast typist.
  for (const std::string_view coordinate : kCoordinates)
    Type(session, std::string(coordinate) + std::string(kEnter));
  std::vector<ScreenFrame> frames;
  frames.push_back(Frame(session,
                         "The entry screen: three points of a road curve typed, and "
                         "sketched to scale beside it"));
  Type(session, kF10);
  WaitForText(session, 16, "Radius =");
  frames.push_back(Frame(session,
                         "F10: the centre and the radius, and the circle through the "
                         "points in the sketch"));
  Type(session, kEsc);
  session.Send(kEsc);
  if (!session.WaitExit())
    throw std::runtime_error("the program did not end on Esc");
  return frames;
}

}  // namespace quorvel
