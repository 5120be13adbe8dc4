#include "base/printable_text.h"

namespace quorvel {

namespace {

// One byte as it is shown: itself, or what stands for it.
std::string Shown(unsigned char c, char unprintable) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  const bool printable = c >= 0x20 && c <= 0x7E;
  if (unprintable != '\0')
    return std::string(1, printable ? static_cast<char>(c) : unprintable);
  if (c == '\\')
    return "\\\\";
  if (!printable)
    return {'\\', 'x', kHex[c >> 4], kHex[c & 0xF]};
  return std::string(1, static_cast<char>(c));
}

}  // namespace

std::string PrintableText(std::string_view text, std::size_t longest) {
  return PrintableText(text, PrintableForm{.longest = longest});
}

// The whole text when it fits; else as many bytes as fit beside the ellipsis, then the ellipsis.
// What is shown before the ellipsis is ASCII: its bytes are its characters.
std::string PrintableText(std::string_view text, const PrintableForm& form) {
  const std::size_t besideEllipsis =
      form.longest < form.ellipsisWidth ? 0 : form.longest - form.ellipsisWidth;
  std::string shown;
  std::size_t cut = std::string::npos;  // where the text is cut if it does not fit
  for (const char c : text) {
    const std::string piece = Shown(static_cast<unsigned char>(c), form.unprintable);
    if (cut == std::string::npos && shown.size() + piece.size() > besideEllipsis)
      cut = shown.size();
    if (shown.size() + piece.size() > form.longest) {
      if (form.longest < form.ellipsisWidth)
        return {};
      shown.resize(cut);
      return shown + std::string(form.ellipsis);
    }
    shown += piece;
  }
  return shown;
}

}  // namespace quorvel
