#include "base/printable_text.h"

namespace quorvel {

namespace {

// One byte as it is shown: itself, or its escape.
std::string Shown(unsigned char c) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  if (c == '\\')
    return "\\\\";
  if (c < 0x20 || c > 0x7E)
    return {'\\', 'x', kHex[c >> 4], kHex[c & 0xF]};
  return std::string(1, static_cast<char>(c));
}

}  // namespace

std::string PrintableText(std::string_view text, std::size_t longest) {
  static constexpr std::string_view kEllipsis = "\u2026";
  std::string shown;
  std::size_t characters = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const std::string piece = Shown(static_cast<unsigned char>(text[i]));
    // Room is kept for the ellipsis unless this is the last byte and it fits.
    const bool last = i + 1 == text.size();
    const std::size_t room = longest - (last ? 0 : 1);
    if (characters + piece.size() > room || longest == 0) {
      if (longest > 0)
        shown += kEllipsis;
      return shown;
    }
    shown += piece;
    characters += piece.size();
  }
  return shown;
}

}  // namespace quorvel
