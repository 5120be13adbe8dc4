#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

#include "keys/terminal_reply.h"

// The grammar of what a terminal sends: which bytes at the front of the input belong together
// (a character, a control byte, an escape sequence, a control string), read by the byte classes
// of ECMA-48 alone. Pure, and it knows no keys: what a unit stands for is the dialects' to say.
namespace quorvel::escape_grammar {

inline constexpr unsigned char kEsc = 0x1b;
inline constexpr unsigned char kBel = 0x07;
// The 8-bit form of ESC [, which a terminal sends for it once told to use 8-bit controls.
inline constexpr unsigned char kCsi8 = 0x9b;

// Byte classes of the control sequence grammar.
constexpr bool IsParameter(unsigned char byte) {
  return byte >= 0x30 && byte <= 0x3f;
}
constexpr bool IsIntermediate(unsigned char byte) {
  return byte >= 0x20 && byte <= 0x2f;
}
constexpr bool IsFinal(unsigned char byte) {
  return byte >= 0x40 && byte <= 0x7e;
}

// What the bytes at the front of the input amount to.
struct Unit {
  enum class Status {
    kNeedMore,      // the beginning of something longer: wait for more bytes or the timeout
    kDone,          // `length` bytes are one unit, of the given kind
    kSkipSequence,  // `length` bytes open an overlong CSI, skipped up to its final byte
    kSkipString,    // `length` bytes open a control string, skipped up to BEL or ST
    kStartPaste,    // `length` bytes are the start marker of a bracketed paste
  };
  // What a complete unit is, for the key it may stand for.
  enum class Kind {
    kNone,             // nothing a key can be: consumed and dropped
    kCharacter,        // a printable ASCII byte, `byte`
    kControl,          // a control byte, `byte`
    kAltCharacter,     // ESC and the byte `byte`
    kEsc,              // the Esc key itself
    kControlSequence,  // ESC [ (or the 8-bit CSI) parameters intermediates final
    kSs3,              // ESC O parameters final
  };
  Status status = Status::kNeedMore;
  std::size_t length = 0;
  Kind kind = Kind::kNone;
  unsigned char byte = 0;  // the byte of a character or control byte; a sequence's final byte
  std::string_view parameters;
  std::string_view intermediates;
  bool escPrefix = false;  // an ESC in front of the sequence: Alt with its key
  std::optional<TerminalReply> reply = std::nullopt;
  CellPixels cellPixels;  // of a kCellSize reply
};

// No key string comes near this length; a sequence that reaches it is skipped, not stored.
inline constexpr std::size_t kLongestSequence = 64;

// The unit at the front of `bytes`, which are not empty. Its views point into `bytes`.
Unit Parse(std::string_view bytes);

// Whether `bytes` are the beginning of a paste's start marker, ESC included and more than it:
// held for as long as it takes the rest to come, however slow the link, while a lone ESC is
// still the Esc key once its timeout has passed.
bool MayBecomePasteStart(std::string_view bytes);

}  // namespace quorvel::escape_grammar
