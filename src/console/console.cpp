#include "console/console.h"

#include <algorithm>
#include <string>
#include <utility>

#include "console/center_text.h"

namespace quorvel {

KeyEvent GetKey(Console& console) {
  for (;;) {
    KeyEvent key = GetKeyOrPaste(console);
    if (!key.paste)
      return key;
  }
}

// The notice stands centred on columns 1 to 79 as every text of row 25 does, with nothing of a
// longer text left beside it; a notice over another one keeps what the first covered.
void ShowNotice(Console& console, std::string_view notice) {
  Screen& screen = console.screen;
  if (!console.noticeCovers)
    console.noticeCovers = screen.Row(25).substr(0, 79);
  const int cursorRow = screen.CursorRow();
  const int cursorCol = screen.CursorCol();
  BlankScreenRow(screen, 25);
  CenterText(screen, notice.substr(0, 79), 25);
  screen.MoveCursor(cursorRow, std::min(cursorCol, Screen::kCols));
}

namespace {

constexpr std::string_view kPasteIncomplete =
    "Paste incomplete: waiting for the rest; [ESC] to give up";

// Puts back what the notice covered; false when none stood.
bool TakeDownNotice(Console& console) {
  if (!console.noticeCovers)
    return false;
  Screen& screen = console.screen;
  const int row = screen.CursorRow();
  const int col = screen.CursorCol();
  screen.MoveCursor(25, 1);
  screen.WriteText(*std::exchange(console.noticeCovers, std::nullopt));
  screen.MoveCursor(row, std::min(col, Screen::kCols));
  return true;
}

}  // namespace

KeyEvent GetKeyOrPaste(Console& console) {
  // Discarding before the screen is shown means a key pressed in answer to what is shown is never
  // lost, however quickly it comes.
  console.keyboard.DiscardTypeAhead();
  console.display.Present(console.screen);
  for (;;) {
    KeyEvent key = console.keyboard.ReadKey();
    if (key.pasteWait == PasteWait::kStalled) {
      ShowNotice(console, kPasteIncomplete);
      console.display.Present(console.screen);
      continue;
    }
    const bool noticeTaken = TakeDownNotice(console);
    // The Esc that answers a notice, or gives up a stalled paste, does nothing else.
    if (key.pasteWait == PasteWait::kOver || (noticeTaken && key.scanCode == scan::kEsc)) {
      console.display.Present(console.screen);
      continue;
    }
    return key;
  }
}

}  // namespace quorvel
