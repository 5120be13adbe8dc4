#include "editor/edit_field.h"

#include <string_view>

#include "console/key_event.h"
#include "editor/field_typing.h"

namespace quorvel {
namespace {

constexpr char kFill = '\xFE';    // black square: a free position of the field
constexpr char kCaret = '_';      // where the next character goes
constexpr char kMarker = '\x04';  // diamond: the field is waiting for a key

// The character a typed one puts into the field.
char Typed(char typed, TypedComma comma) {
  return typed == ',' && comma == TypedComma::kDecimalPoint ? '.' : typed;
}

}  // namespace

// Edits one numeric field in place until an exit key, whose scan code goes to exitScan.
void EditField(Console& console, const std::string& label, std::string& text, int maxLen, int row,
               int col, TypedComma comma, int& exitScan, PasteHandling* pasting) {
  Screen& screen = console.screen;
  // The insertion point is always at the end.
  int pos = StartPosition(text, maxLen);
  bool done = false;
  screen.MoveCursor(row, col - FieldLength(label) - 1);
  screen.WriteText(label);

  while (!done) {
    DropLoneZero(text, pos);

    screen.MoveCursor(row, col);
    screen.WriteText(text);
    screen.WriteText(std::string(static_cast<std::size_t>(maxLen - FieldLength(text)), kFill));
    screen.MoveCursor(row, col + pos - 1);
    if (FieldLength(text) < maxLen)
      screen.WriteText(std::string(1, kCaret));
    screen.MoveCursor(row, col + maxLen);
    screen.WriteText(std::string(1, kMarker));
    // Where a terminal cannot hide its cursor, it shows at the caret rather than past the marker.
    screen.MoveCursor(row, col + pos - 1);

    const KeyEvent key = pasting != nullptr ? GetKeyOrPaste(console) : GetKey(console);
    exitScan = key.scanCode;

    // The marker shows only while a key is awaited.
    screen.MoveCursor(row, col + maxLen);
    screen.WriteText(" ");
    screen.MoveCursor(row, col + pos - 1);

    if (key.paste) {
      // The caller types the paste; until it does, the field stays as it is.
      pasting->received = key.paste;
      exitScan = 0;
      return;
    }

    // The character is tested before the scan code: keypad digits and the keypad point with Num
    // Lock on carry the scan codes of the arrows and Del, yet must type.
    if (key.asciiCode >= 32 && key.asciiCode <= 126) {
      // A rejected character changes nothing.
      if (key.keyText.size() == 1)
        TypeCharacter(Typed(key.keyText[0], comma), text, pos, maxLen);
      continue;
    }

    switch (key.scanCode) {
      case scan::kF2:
        text.clear();
        pos = 1;
        break;
      case scan::kDel:
        if (!text.empty())
          DeleteCharAt(text, pos);
        break;
      case scan::kBackspace:
        if (pos == maxLen) {
          if (FieldLength(text) == maxLen || maxLen == 1) {
            DeleteCharAt(text, pos);
          } else {
            --pos;
            DeleteCharAt(text, pos);
          }
        } else if (pos > 1) {
          --pos;
          DeleteCharAt(text, pos);
        }
        break;
      case scan::kEsc:
      case scan::kEnter:
      case scan::kF5:
      case scan::kF6:
      case scan::kF10:
      case scan::kUp:
      case scan::kLeft:
      case scan::kRight:
      case scan::kDown:
        done = true;
        break;
      default:
        break;
    }
  }

  text = EndedText(text);
  ShowEndedField(screen, text, maxLen, row, col);
}

// The marker was erased when the last key came.
void ShowEndedField(Screen& screen, const std::string& text, int maxLen, int row, int col) {
  screen.MoveCursor(row, col);
  screen.WriteText(text);
  screen.WriteText(std::string(static_cast<std::size_t>(maxLen - FieldLength(text)), ' '));
}

// Removes the character at 1-based pos, if there is one.
void DeleteCharAt(std::string& text, int pos) {
  if (pos >= 1 && pos <= FieldLength(text))
    text.erase(static_cast<std::size_t>(pos - 1), 1);
}

// Inserts ch before 1-based pos, or appends when pos is past the end.
void InsertCharAt(const std::string& ch, std::string& text, int pos) {
  const std::size_t at = pos < 1 ? 0 : static_cast<std::size_t>(pos - 1);
  text.insert(at < text.size() ? at : text.size(), ch);
}

}  // namespace quorvel
