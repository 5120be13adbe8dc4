#include "console/console.h"

#include <algorithm>
#include <string>
#include <utility>

namespace quorvel {

void CenterText(Screen& screen, std::string_view text, int row) {
  const int col = 40 - static_cast<int>(text.size()) / 2;
  screen.MoveCursor(row, col);
  screen.WriteText(text);
}

void ClearResultRows(Screen& screen, std::int16_t topRow) {
  const std::string blanks(79, ' ');
  for (int k : {6, 8, 10, 12}) {
    screen.MoveCursor(topRow + k, 1);
    screen.WriteText(blanks);
  }
}

KeyEvent GetKey(Console& console) {
  for (;;) {
    KeyEvent key = GetKeyOrPaste(console);
    if (!key.paste)
      return key;
  }
}

// The row is blanked first, so that nothing of a longer text stays; a notice over another one
// keeps what the first covered.
void ShowNotice(Console& console, std::string_view notice) {
  Screen& screen = console.screen;
  if (!console.noticeCovers)
    console.noticeCovers = screen.Row(25).substr(0, 79);
  const int row = screen.CursorRow();
  const int col = screen.CursorCol();
  CenterText(screen, std::string(79, ' '), 25);
  CenterText(screen, notice, 25);
  screen.MoveCursor(row, std::min(col, Screen::kCols));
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
