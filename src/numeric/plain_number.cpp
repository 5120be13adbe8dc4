#include "numeric/plain_number.h"

namespace quorvel {

// One pass over the characters; the rules are those the entry field applies key by key.
bool IsPlainNumber(std::string_view text) {
  if (text.empty() || text.size() > kEntryLength)
    return false;
  bool seenPoint = false;
  bool seenDigit = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c >= '0' && c <= '9') {
      seenDigit = true;
    } else if (c == '.') {
      if (seenPoint)
        return false;
      seenPoint = true;
    } else if (c != '-' || i != 0) {
      return false;
    }
  }
  return seenDigit;
}

}  // namespace quorvel
