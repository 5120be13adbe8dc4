#include "terminal/glyph_table.h"

#include <cwchar>

#include "console/cp437.h"

namespace quorvel {

// A glyph the locale cannot show in exactly one column would shift the rest of the row, so such a
// byte gets its stand-in even in UTF-8.
GlyphTable::GlyphTable(bool utf8) {
  for (int byte = 0; byte < 256; ++byte) {
    const auto b = static_cast<std::uint8_t>(byte);
    wchar_t glyph = static_cast<wchar_t>(Cp437ToAscii(b));
    if (utf8) {
      const auto unicode = static_cast<wchar_t>(Cp437ToUnicode(b));
      if (::wcwidth(unicode) == 1)
        glyph = unicode;
    }
    const wchar_t text[2] = {glyph, L'\0'};
    setcchar(&cells_[b], text, A_NORMAL, 0, nullptr);
  }
}

}  // namespace quorvel
