#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "console/key_event.h"

namespace quorvel {

// How a paste goes into a row of numeric fields: split into numbers at their separators, each
// number typed as its keys would type it, or refused whole, so that a paste never changes a
// number silently.

// The pieces of a pasted text between separators, as a row of numbers is read everywhere
// (numeric/number_row.h): a separator is a Tab, CR, LF, CR LF, ',' or ';' with any blanks around
// it, or a run of blanks alone; a quoted piece is unquoted. Separators at the start and the end are
// ignored; two with nothing between them give an empty piece.
std::vector<std::string> SplitPastedNumbers(std::string_view text);

// What a paste does to the fields it goes into.
struct PasteOutcome {
  // The new texts of the fields filled, from the first on: every one but the last ended as Enter
  // ends it, the last as typed, still being edited. Empty when nothing is typed.
  std::vector<std::string> texts;
  // Why nothing was typed, as one line for the screen; empty when the paste was taken.
  std::string refusal;
};

// A field a paste may go into.
struct PasteField {
  std::string label;  // as shown, such as "N1:"
  std::string text;   // as it stands
};

// Types the numbers of a paste into the given fields, the active one first and then those that
// Enter reaches from it, each number followed by Enter's move. Every field a number goes into must
// be empty (or hold only what shows as empty while edited, such as "0"): a number typed after
// another would make a third.
PasteOutcome PasteIntoFields(const Paste& paste, const std::vector<PasteField>& fields, int maxLen);

}  // namespace quorvel
