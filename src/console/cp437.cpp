#include "console/cp437.h"

#include <array>

namespace quorvel {
namespace {

// Glyphs of the bytes below 32 (the PC's display glyphs, not controls).
constexpr std::array<char32_t, 32> kLow = {
    U' ',                                        // 0 blank
    U'\u263A', U'\u263B', U'\u2665', U'\u2666',  // smiley, black smiley, heart, diamond
    U'\u2663', U'\u2660', U'\u2022', U'\u25D8',  // club, spade, bullet, inverse bullet
    U'\u25CB', U'\u25D9', U'\u2642', U'\u2640',  // circle, inverse circle, male, female
    U'\u266A', U'\u266B', U'\u263C', U'\u25BA',  // note, two notes, sun, right pointer
    U'\u25C4', U'\u2195', U'\u203C', U'\u00B6',  // left pointer, up-down arrow, !!, pilcrow
    U'\u00A7', U'\u25AC', U'\u21A8', U'\u2191',  // section, black rectangle, up-down base, up
    U'\u2193', U'\u2192', U'\u2190', U'\u221F',  // down, right, left arrow, right angle
    U'\u2194', U'\u25B2', U'\u25BC',             // left-right arrow, up and down triangles
};

// Glyphs of the bytes from 128 up: letters, box drawing, shades, Greek and mathematics.
constexpr std::array<char32_t, 128> kHigh = {
    // 128: accented letters
    U'\u00C7',
    U'\u00FC',
    U'\u00E9',
    U'\u00E2',
    U'\u00E4',
    U'\u00E0',
    U'\u00E5',
    U'\u00E7',
    U'\u00EA',
    U'\u00EB',
    U'\u00E8',
    U'\u00EF',
    U'\u00EE',
    U'\u00EC',
    U'\u00C4',
    U'\u00C5',
    // 144: accented letters, currency signs, florin
    U'\u00C9',
    U'\u00E6',
    U'\u00C6',
    U'\u00F4',
    U'\u00F6',
    U'\u00F2',
    U'\u00FB',
    U'\u00F9',
    U'\u00FF',
    U'\u00D6',
    U'\u00DC',
    U'\u00A2',
    U'\u00A3',
    U'\u00A5',
    U'\u20A7',
    U'\u0192',
    // 160: accented letters, ordinals, inverted marks, fractions, guillemets
    U'\u00E1',
    U'\u00ED',
    U'\u00F3',
    U'\u00FA',
    U'\u00F1',
    U'\u00D1',
    U'\u00AA',
    U'\u00BA',
    U'\u00BF',
    U'\u2310',
    U'\u00AC',
    U'\u00BD',
    U'\u00BC',
    U'\u00A1',
    U'\u00AB',
    U'\u00BB',
    // 176: shades and box drawing
    U'\u2591',
    U'\u2592',
    U'\u2593',
    U'\u2502',
    U'\u2524',
    U'\u2561',
    U'\u2562',
    U'\u2556',
    U'\u2555',
    U'\u2563',
    U'\u2551',
    U'\u2557',
    U'\u255D',
    U'\u255C',
    U'\u255B',
    U'\u2510',
    // 192: box drawing (205 is the double horizontal line)
    U'\u2514',
    U'\u2534',
    U'\u252C',
    U'\u251C',
    U'\u2500',
    U'\u253C',
    U'\u255E',
    U'\u255F',
    U'\u255A',
    U'\u2554',
    U'\u2569',
    U'\u2566',
    U'\u2560',
    U'\u2550',
    U'\u256C',
    U'\u2567',
    // 208: box drawing and blocks
    U'\u2568',
    U'\u2564',
    U'\u2565',
    U'\u2559',
    U'\u2558',
    U'\u2552',
    U'\u2553',
    U'\u256B',
    U'\u256A',
    U'\u2518',
    U'\u250C',
    U'\u2588',
    U'\u2584',
    U'\u258C',
    U'\u2590',
    U'\u2580',
    // 224: Greek letters and mathematics
    U'\u03B1',
    U'\u00DF',
    U'\u0393',
    U'\u03C0',
    U'\u03A3',
    U'\u03C3',
    U'\u00B5',
    U'\u03C4',
    U'\u03A6',
    U'\u0398',
    U'\u03A9',
    U'\u03B4',
    U'\u221E',
    U'\u03C6',
    U'\u03B5',
    U'\u2229',
    // 240: mathematics, degree, square root, black square (254), no-break space
    U'\u2261',
    U'\u00B1',
    U'\u2265',
    U'\u2264',
    U'\u2320',
    U'\u2321',
    U'\u00F7',
    U'\u2248',
    U'\u00B0',
    U'\u2219',
    U'\u00B7',
    U'\u221A',
    U'\u207F',
    U'\u00B2',
    U'\u25A0',
    U'\u00A0',
};

// ASCII stand-ins, in the same order as the tables above.
constexpr char kLowAscii[] = " @@****.o.oMF##*><|!PS=|^v><L-^v";
constexpr char kHighAscii[] =
    "CueaaaaceeeiiiAA"
    "EaAooouuyOUcLYPf"
    "aiounNao?--%%!<>"
    "###|++++++|+++++"
    "++++-++++++++=++"
    "+++++++++++#_||-"
    "aBGpSsutFTOd8fen"
    "=+><||/~o..Vn2# ";

}  // namespace

char32_t Cp437ToUnicode(std::uint8_t byte) {
  if (byte < 32)
    return kLow[byte];
  if (byte == 127)
    return U'\u2302';  // house
  if (byte < 128)
    return byte;
  return kHigh[byte - 128];
}

char Cp437ToAscii(std::uint8_t byte) {
  if (byte < 32)
    return kLowAscii[byte];
  if (byte == 127)
    return '^';
  if (byte < 128)
    return static_cast<char>(byte);
  return kHighAscii[byte - 128];
}

}  // namespace quorvel
