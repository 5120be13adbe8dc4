#pragma once

#include <optional>
#include <string>

#include "console/console.h"
#include "editor/typed_comma.h"

namespace quorvel {

// What a field does with pastes. A field edited without one drops them, as every other wait does.
struct PasteHandling {
  // Set when a paste ended the editing; exitScan is then 0 and the text is left as it stood.
  std::optional<Paste> received;
};

// Edits one numeric field on the screen until one of the nine exit keys (Esc, Enter, F5, F6,
// F10 and the four arrows); `text` is edited in place and `exitScan` receives the exit key's
// scan code. A typed comma does what `comma` says. With `pasting`, a paste ends the editing too.
void EditField(Console& console, const std::string& label, std::string& text, int maxLen, int row,
               int col, TypedComma comma, int& exitScan, PasteHandling* pasting = nullptr);

// Shows a field as editing leaves it: its text and blanks, no fill, caret or marker.
void ShowEndedField(Screen& screen, const std::string& text, int maxLen, int row, int col);

// Removes the character at 1-based position pos, if there is one.
void DeleteCharAt(std::string& text, int pos);

// Inserts ch before 1-based position pos; a position past the end appends.
void InsertCharAt(const std::string& ch, std::string& text, int pos);

}  // namespace quorvel
