#pragma once

#include <string>

namespace quorvel {

// The field editor's rules for what typing does to a field's text, shared by the editor's key
// loop and by pasting, so that a pasted number lands exactly as its keys would.

// The length of a text as an int, the type the field positions are counted in.
inline int FieldLength(const std::string& text) {
  return static_cast<int>(text.size());
}

// The insertion position for a text on entering a field: just after its end, or on the last
// character of a full field.
int StartPosition(const std::string& text, int maxLen);

// A zero typed first (or right after the minus) vanishes at once, so fractions are typed without
// a leading zero and a field never shows "0" or "-0" while it is edited.
void DropLoneZero(std::string& text, int& pos);

// Places one typed character as the editor does; false, with nothing changed, when the field does
// not take it.
bool TypeCharacter(char ch, std::string& text, int& pos, int maxLen);

// The text a field is left with when editing ends: "0" for every text without a non-zero digit.
std::string EndedText(const std::string& text);

}  // namespace quorvel
