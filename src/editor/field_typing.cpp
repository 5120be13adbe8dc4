#include "editor/field_typing.h"

#include <string_view>

#include "editor/edit_field.h"
#include "numeric/number_text.h"
#include "numeric/plain_number.h"

namespace quorvel {

// A full field keeps the position on its last character, so a new character replaces that one.
int StartPosition(const std::string& text, int maxLen) {
  return FieldLength(text) == maxLen ? maxLen : FieldLength(text) + 1;
}

void DropLoneZero(std::string& text, int& pos) {
  if (text == "0") {
    text.clear();
    pos = 1;
  } else if (text == "-0") {
    text = "-";
    pos = 2;
  }
}

// Only digits, a minus at the start and a single point are taken.
bool TypeCharacter(char ch, std::string& text, int& pos, int maxLen) {
  if (kEntryCharacters.find(ch) == std::string_view::npos)
    return false;
  if (ch == '-' && pos != 1)
    return false;
  if (ch == '.' && text.find('.') != std::string::npos)
    return false;
  const std::string typed(1, ch);
  if (pos < maxLen) {
    DeleteCharAt(text, pos);
    InsertCharAt(typed, text, pos);
    ++pos;
  } else {
    InsertCharAt(typed, text, pos);
    text.resize(static_cast<std::size_t>(maxLen));
  }
  return true;
}

// So later readers never see "-" or ".".
std::string EndedText(const std::string& text) {
  return ParseNumber(text) == 0 ? "0" : text;
}

}  // namespace quorvel
