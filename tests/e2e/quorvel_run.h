#pragma once

#include <gtest/gtest.h>
#include <termios.h>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "support/entry_screen_picture.h"
#include "support/pty_harness.h"

namespace quorvel::e2e {

// What an xterm sends for the keys, with its keypad in transmit mode as the program sets it.
namespace keys {
inline constexpr std::string_view kEsc = "\x1b";
inline constexpr std::string_view kEnter = "\r";
inline constexpr std::string_view kBackspace = "\x7f";
inline constexpr std::string_view kF2 = "\x1bOQ";
inline constexpr std::string_view kF3 = "\x1bOR";
inline constexpr std::string_view kF5 = "\x1b[15~";
inline constexpr std::string_view kF6 = "\x1b[17~";
inline constexpr std::string_view kF7 = "\x1b[18~";
inline constexpr std::string_view kF10 = "\x1b[21~";
inline constexpr std::string_view kUp = "\x1bOA";
inline constexpr std::string_view kDown = "\x1bOB";
inline constexpr std::string_view kRight = "\x1bOC";
inline constexpr std::string_view kLeft = "\x1bOD";
inline constexpr std::string_view kCtrlC = "\x03";
inline constexpr std::string_view kCtrlBackslash = "\x1c";
}  // namespace keys

// Starts the built program on a terminal of 80x25 unless the options say otherwise; through the
// command `through` when given, which takes the program and its arguments after its own.
std::unique_ptr<PtySession> StartQuorvel(PtySession::Options options = {},
                                         const std::vector<std::string>& through = {});

// One entry-screen row of two fields, 80 cells: each field is its label, its text and, while it is
// the field being edited, the caret, the fill and the waiting marker.
struct FieldView {
  std::string_view label;
  std::string_view text;
  bool active = false;
};
std::string EntryRow(FieldView left, FieldView right);

// Waits for the rows from firstRow on to show the picture; on failure names the first row that
// differs, expected against actual, and shows the whole screen.
::testing::AssertionResult Shows(PtySession& session, std::string_view picture, int firstRow = 1);
// Waits for one row to read `text` in full.
::testing::AssertionResult RowShows(PtySession& session, int row, std::string_view text);
// Sends a key and waits for the row it changes to read `text`.
::testing::AssertionResult Press(PtySession& session, std::string_view key, int row,
                                 std::string_view text);
// Sends keys that must have no effect, waits until the program has read them and waits for more,
// and checks that the screen is as it was.
::testing::AssertionResult ExpectUnchanged(PtySession& session, std::string_view keys);

// The cells of rows top..bottom and columns left..right (1-based, inclusive) as a picture: each
// cell the UTF-8 text of its glyph, each row ended by "|\n".
std::string Area(const PtySession& session, int top, int bottom, int left, int right);

// The program ended by itself with this exit status.
::testing::AssertionResult ExitsWith(PtySession& session, int status);
// The program was ended by this signal.
::testing::AssertionResult DiesOf(PtySession& session, int signal);
// The terminal's modes are as they were before the program started, and it shows its own screen
// with a visible cursor.
::testing::AssertionResult HandedBack(PtySession& session);

}  // namespace quorvel::e2e
