#include "quorvel_run.h"

#include "support/picture_text.h"

#include <sys/wait.h>

#include <cstdlib>
#include <cstring>

namespace quorvel::e2e {
namespace {

// The number of glyphs in UTF-8 text.
std::size_t GlyphCount(std::string_view text) {
  std::size_t count = 0;
  for (char c : text)
    count += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  return count;
}

// One field as the entry screen shows it, its label at the start.
std::string FieldCells(FieldView field) {
  constexpr std::size_t kWidth = 18;
  std::string cells = std::string(field.label) + ": " + std::string(field.text);
  const std::size_t free = kWidth - field.text.size();
  if (!field.active)
    return cells + std::string(free + 1, ' ');
  if (free > 0)
    cells += "_";
  for (std::size_t i = 1; i < free; ++i)
    cells += "■";
  return cells + "♦";
}

// Fills text with blanks up to a width in glyphs.
std::string PadTo(std::string text, std::size_t glyphs) {
  return text + std::string(glyphs - GlyphCount(text), ' ');
}

// How a wait status reads in a failure message.
std::string Describe(int status) {
  if (WIFEXITED(status))
    return "exit status " + std::to_string(WEXITSTATUS(status));
  if (WIFSIGNALED(status))
    return std::string("signal ") + strsignal(WTERMSIG(status));
  return "wait status " + std::to_string(status);
}

}  // namespace

// The binary is the one this build made, unless QUORVEL_E2E_BINARY names another: CI runs a test
// against the binary unpacked from the Debian package.
std::unique_ptr<PtySession> StartQuorvel(PtySession::Options options,
                                         const std::vector<std::string>& through) {
  const char* other = std::getenv("QUORVEL_E2E_BINARY");
  const std::string binary = other != nullptr && *other != '\0' ? other : QUORVEL_BINARY;
  if (through.empty())
    return std::make_unique<PtySession>(binary, std::move(options));
  std::vector<std::string> args(through.begin() + 1, through.end());
  args.push_back(binary);
  args.insert(args.end(), options.args.begin(), options.args.end());
  options.args = std::move(args);
  return std::make_unique<PtySession>(through.front(), std::move(options));
}

// The left field starts at column 15, the right one at column 45.
std::string EntryRow(FieldView left, FieldView right) {
  return PadTo(std::string(14, ' ') + FieldCells(left), 44) + PadTo(FieldCells(right), 36);
}

// Waits first: a picture is an eventual state of the screen.
// One row's cells, each the UTF-8 text of one glyph.
namespace {

std::vector<std::string> CellsOf(const PtySession& session, int row) {
  std::vector<std::string> cells;
  for (char c : session.Row(row)) {
    if ((static_cast<unsigned char>(c) & 0xC0) == 0x80)
      cells.back() += c;
    else
      cells.emplace_back(1, c);
  }
  return cells;
}

}  // namespace

// The cells of rows top..bottom and columns left..right (1-based, inclusive) as a picture.
std::string Area(const PtySession& session, int top, int bottom, int left, int right) {
  std::string picture;
  for (int row = top; row <= bottom; ++row) {
    const std::vector<std::string> cells = CellsOf(session, row);
    for (int col = left; col <= right; ++col)
      picture += cells.at(static_cast<std::size_t>(col - 1));
    picture += "|\n";
  }
  return picture;
}

::testing::AssertionResult Shows(PtySession& session, std::string_view picture, int firstRow) {
  if (session.WaitForPicture(picture, firstRow))
    return ::testing::AssertionSuccess();
  const auto expected = PictureRows(picture);
  auto failure = ::testing::AssertionFailure();
  for (std::size_t i = 0; i < expected.size(); ++i) {
    const int row = firstRow + static_cast<int>(i);
    if (session.Row(row) != expected[i]) {
      failure << "row " << row << " differs\n  expected: " << expected[i] << "|\n"
              << "  actual:   " << session.Row(row) << "|\n";
      break;
    }
  }
  return failure << "screen:\n" << session.Picture() << "stderr: " << session.ErrorOutput();
}

// A one-row picture.
::testing::AssertionResult RowShows(PtySession& session, int row, std::string_view text) {
  std::string line(text);
  line += "|";
  return Shows(session, line, row);
}

// The caller has waited for the screen that shows the program waiting, so the key counts.
::testing::AssertionResult Press(PtySession& session, std::string_view key, int row,
                                 std::string_view text) {
  session.Send(key);
  return RowShows(session, row, text);
}

// Waits for idleness rather than for a screen, since nothing on the screen may change; and before
// the keys too, so that the screen they must not change is the settled one.
::testing::AssertionResult ExpectUnchanged(PtySession& session, std::string_view keys) {
  if (!session.WaitIdle())
    return ::testing::AssertionFailure() << "the program never came to wait for a key";
  const std::string before = session.Picture();
  session.Send(keys);
  if (!session.WaitIdle())
    return ::testing::AssertionFailure() << "the program did not come back to wait for a key";
  if (session.Picture() != before) {
    return ::testing::AssertionFailure() << "the screen changed from\n"
                                         << before << "to\n"
                                         << session.Picture();
  }
  return ::testing::AssertionSuccess();
}

// Waits for the end, then compares.
::testing::AssertionResult ExitsWith(PtySession& session, int status) {
  const auto result = session.WaitExit();
  if (!result)
    return ::testing::AssertionFailure() << "still running; screen:\n" << session.Picture();
  if (!WIFEXITED(*result) || WEXITSTATUS(*result) != status) {
    return ::testing::AssertionFailure()
           << "ended with " << Describe(*result) << ", not exit status " << status
           << "; stderr: " << session.ErrorOutput();
  }
  return ::testing::AssertionSuccess();
}

// Waits for the end, then compares.
::testing::AssertionResult DiesOf(PtySession& session, int signal) {
  const auto result = session.WaitExit();
  if (!result)
    return ::testing::AssertionFailure() << "still running; screen:\n" << session.Picture();
  if (!WIFSIGNALED(*result) || WTERMSIG(*result) != signal) {
    return ::testing::AssertionFailure()
           << "ended with " << Describe(*result) << ", not signal " << strsignal(signal);
  }
  return ::testing::AssertionSuccess();
}

// Names every difference, not just the first.
::testing::AssertionResult HandedBack(PtySession& session) {
  const termios& before = session.ModesAtStart();
  const termios after = session.Modes();
  auto failure = ::testing::AssertionFailure();
  bool same = true;
  const auto compare = [&](const char* name, tcflag_t was, tcflag_t is) {
    if (was != is) {
      failure << name << " was " << std::hex << was << ", is " << is << std::dec << "\n";
      same = false;
    }
  };
  compare("c_iflag", before.c_iflag, after.c_iflag);
  compare("c_oflag", before.c_oflag, after.c_oflag);
  compare("c_cflag", before.c_cflag, after.c_cflag);
  compare("c_lflag", before.c_lflag, after.c_lflag);
  if (std::memcmp(before.c_cc, after.c_cc, sizeof before.c_cc) != 0) {
    failure << "control characters differ\n";
    same = false;
  }
  if (!session.CursorVisible()) {
    failure << "the cursor is still hidden\n";
    same = false;
  }
  if (session.AltScreen()) {
    failure << "the program's screen is still shown\n";
    same = false;
  }
  return same ? ::testing::AssertionSuccess() : failure;
}

}  // namespace quorvel::e2e
