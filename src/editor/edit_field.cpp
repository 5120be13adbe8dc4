#include "editor/edit_field.h"

#include <string_view>

#include "console/key_event.h"
#include "numeric/number_text.h"
#include "numeric/plain_number.h"

namespace quorvel {
namespace {

constexpr char kFill = '\xFE';    // black square: a free position of the field
constexpr char kCaret = '_';      // where the next character goes
constexpr char kMarker = '\x04';  // diamond: the field is waiting for a key

// True when a typed character may go into the field at pos.
bool Accepts(const std::string& ch, const std::string& text, int pos) {
  if (ch.size() != 1 || kEntryCharacters.find(ch[0]) == std::string_view::npos)
    return false;
  if (ch == "-" && pos != 1)
    return false;
  if (ch == "." && text.find('.') != std::string::npos)
    return false;
  return true;
}

// The length of a text as an int, the type the field positions are counted in.
int Length(const std::string& text) {
  return static_cast<int>(text.size());
}

}  // namespace

// Edits one numeric field in place until an exit key, whose scan code goes to exitScan.
void EditField(Console& console, const std::string& label, std::string& text, int maxLen, int row,
               int col, int& exitScan) {
  Screen& screen = console.screen;
  // The insertion point is always at the end; a full field keeps it on its last character so a
  // new character replaces that one.
  int pos = Length(text) == maxLen ? maxLen : Length(text) + 1;
  bool done = false;
  screen.MoveCursor(row, col - Length(label) - 1);
  screen.WriteText(label);

  while (!done) {
    // A zero typed first (or right after the minus) vanishes at once, so fractions are typed
    // without a leading zero and a field never shows "0" or "-0" while it is edited.
    if (text == "0") {
      text.clear();
      pos = 1;
    } else if (text == "-0") {
      text = "-";
      pos = 2;
    }

    screen.MoveCursor(row, col);
    screen.WriteText(text);
    screen.WriteText(std::string(static_cast<std::size_t>(maxLen - Length(text)), kFill));
    screen.MoveCursor(row, col + pos - 1);
    if (Length(text) < maxLen)
      screen.WriteText(std::string(1, kCaret));
    screen.MoveCursor(row, col + maxLen);
    screen.WriteText(std::string(1, kMarker));

    const KeyEvent key = GetKey(console);
    exitScan = key.scanCode;

    // The marker shows only while a key is awaited.
    screen.MoveCursor(row, col + maxLen);
    screen.WriteText(" ");
    screen.MoveCursor(row, col + pos - 1);

    // The character is tested before the scan code: keypad digits and the keypad point with Num
    // Lock on carry the scan codes of the arrows and Del, yet must type.
    if (key.asciiCode >= 32 && key.asciiCode <= 126) {
      const std::string ch = key.keyText.substr(0, 1);
      if (!Accepts(ch, text, pos))
        continue;
      if (pos < maxLen) {
        DeleteCharAt(text, pos);
        InsertCharAt(ch, text, pos);
        ++pos;
      } else {
        InsertCharAt(ch, text, pos);
        text.resize(static_cast<std::size_t>(maxLen));
      }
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
          if (Length(text) == maxLen || maxLen == 1) {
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

  // Every text without a non-zero digit leaves as "0", so later readers never see "-" or ".".
  if (ParseNumber(text) == 0)
    text = "0";
  screen.MoveCursor(row, col);
  screen.WriteText(text);
  screen.WriteText(std::string(static_cast<std::size_t>(maxLen - Length(text)), ' '));
}

// Removes the character at 1-based pos, if there is one.
void DeleteCharAt(std::string& text, int pos) {
  if (pos >= 1 && pos <= Length(text))
    text.erase(static_cast<std::size_t>(pos - 1), 1);
}

// Inserts ch before 1-based pos, or appends when pos is past the end.
void InsertCharAt(const std::string& ch, std::string& text, int pos) {
  const std::size_t at = pos < 1 ? 0 : static_cast<std::size_t>(pos - 1);
  text.insert(at < text.size() ? at : text.size(), ch);
}

}  // namespace quorvel
