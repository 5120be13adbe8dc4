#pragma once

#include <cstdint>

namespace quorvel {

// The Unicode code point of a code page 437 byte's glyph. Control codes are glyphs too
// (4 is the black diamond), never controls; 0 shows as a blank.
char32_t Cp437ToUnicode(std::uint8_t byte);

// A printable ASCII stand-in for the glyph, for terminals whose locale is not UTF-8.
char Cp437ToAscii(std::uint8_t byte);

}  // namespace quorvel
