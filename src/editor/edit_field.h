#pragma once

#include <string>

#include "console/console.h"

namespace quorvel {

// Edits one numeric field on the screen until one of the nine exit keys (Esc, Enter, F5, F6,
// F10 and the four arrows); `text` is edited in place and `exitScan` receives the exit key's
// scan code.
void EditField(Console& console, const std::string& label, std::string& text, int maxLen, int row,
               int col, int& exitScan);

// Removes the character at 1-based position pos, if there is one.
void DeleteCharAt(std::string& text, int pos);

// Inserts ch before 1-based position pos; a position past the end appends.
void InsertCharAt(const std::string& ch, std::string& text, int pos);

}  // namespace quorvel
