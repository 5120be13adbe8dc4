#include "keys/escape_grammar.h"

namespace quorvel::escape_grammar {
namespace {

// More bytes are needed to tell what the pending ones are.
Unit NeedMore() {
  return Unit{};
}

// The first `length` bytes are one unit.
Unit Done(std::size_t length, Unit::Kind kind = Unit::Kind::kNone, unsigned char byte = 0) {
  Unit unit;
  unit.status = Unit::Status::kDone;
  unit.length = length;
  unit.kind = kind;
  unit.byte = byte;
  return unit;
}

// The first `length` bytes begin what is skipped or received apart from the keys.
Unit Opening(Unit::Status status, std::size_t length) {
  Unit unit;
  unit.status = status;
  unit.length = length;
  return unit;
}

// Byte i of `bytes`, unsigned so that comparisons with codes above 127 work.
unsigned char At(std::string_view bytes, std::size_t i) {
  return static_cast<unsigned char>(bytes[i]);
}

// One UTF-8 character. It has no key of its own and cannot be typed into a field, so it is
// consumed whole and dropped: none of its bytes may pass for a key.
Unit ParseUtf8(std::string_view bytes) {
  unsigned char lead = At(bytes, 0);
  std::size_t length = 1;
  if (lead >= 0xc2 && lead <= 0xdf)
    length = 2;
  else if (lead >= 0xe0 && lead <= 0xef)
    length = 3;
  else if (lead >= 0xf0 && lead <= 0xf4)
    length = 4;
  for (std::size_t i = 1; i < length; ++i) {
    if (i == bytes.size())
      return NeedMore();
    if ((At(bytes, i) & 0xc0) != 0x80)
      return Done(i);  // cut short: the bytes so far go, the one that broke it off stays
  }
  return Done(length);
}

// ESC [ ... or the 8-bit CSI ...: a control sequence, up to its final byte. `start`: where its
// parameters begin, after the introducer. `escPrefix`: an ESC came before it.
Unit ParseControlSequence(std::string_view bytes, bool escPrefix, std::size_t start = 2) {
  const std::size_t size = bytes.size();
  std::size_t i = start;
  if (start == 2 && i < size && At(bytes, i) == '[') {
    // The Linux console's function keys are ESC [ [ and one letter; the ones it means are in
    // the built-in table, so whatever reaches here is no key.
    if (size < 4)
      return NeedMore();
    return Done(IsFinal(At(bytes, 3)) ? 4 : 3);
  }
  while (i < size && IsParameter(At(bytes, i)))
    ++i;
  const std::size_t parametersEnd = i;
  while (i < size && IsIntermediate(At(bytes, i)))
    ++i;
  const std::size_t intermediatesEnd = i;
  // A parameter byte after an intermediate one makes the sequence malformed, but it still runs
  // to its final byte: nothing of it may be taken for a key.
  while (i < size && (IsParameter(At(bytes, i)) || IsIntermediate(At(bytes, i))))
    ++i;
  if (i == size) {
    if (size >= kLongestSequence)
      return Opening(Unit::Status::kSkipSequence, size);
    return NeedMore();
  }
  const unsigned char final = At(bytes, i);
  if (!IsFinal(final))
    return Done(i);  // broken off by a byte that cannot belong to it, which starts the next unit
  if (i != intermediatesEnd)
    return Done(i + 1);
  if (final == 'M' && i == start) {
    // An X10 mouse report: button, column and row follow as three raw bytes.
    return size < start + 4 ? NeedMore() : Done(start + 4);
  }
  const std::string_view parameters = bytes.substr(start, parametersEnd - start);
  const std::string_view intermediates = bytes.substr(parametersEnd, i - parametersEnd);
  if (intermediates.empty()) {
    // A paste right after a lone ESC is still a paste: its text must never pass for keys. The
    // program never asks for 8-bit controls, so only the 7-bit marker opens one.
    if (final == '~' && parameters == "200" && start == 2)
      return Opening(Unit::Status::kStartPaste, i + 1);
    if (auto reply = ReplyOf(parameters, final); reply && !escPrefix) {
      Unit unit = Done(i + 1);
      unit.reply = reply;
      if (*reply == TerminalReply::kCellSize)
        unit.cellPixels = *CellSizeOf(parameters, final);
      return unit;
    }
  }
  Unit unit = Done(i + 1, Unit::Kind::kControlSequence, final);
  unit.parameters = parameters;
  unit.intermediates = intermediates;
  unit.escPrefix = escPrefix;
  return unit;
}

// ESC O ...: one final byte, after the modifier parameters some terminals put first.
Unit ParseSs3(std::string_view bytes, bool escPrefix) {
  const std::size_t size = bytes.size();
  std::size_t i = 2;
  while (i < size && IsParameter(At(bytes, i)))
    ++i;
  if (i == size) {
    if (size >= kLongestSequence)
      return Opening(Unit::Status::kSkipSequence, size);
    return NeedMore();
  }
  const unsigned char final = At(bytes, i);
  if (!IsFinal(final))
    return Done(i);
  Unit unit = Done(i + 1, Unit::Kind::kSs3, final);
  unit.parameters = bytes.substr(2, i - 2);
  unit.escPrefix = escPrefix;
  return unit;
}

// ESC ESC ...: terminals send Alt with a key as ESC and the key's own bytes.
Unit ParseEscEsc(std::string_view bytes) {
  if (bytes.size() < 3)
    return NeedMore();
  const unsigned char third = At(bytes, 2);
  if (third != '[' && third != 'O') {
    // Alt+Esc, which the PC reads as Esc; and what Esc pressed twice within the Esc timeout
    // sends, which is one Esc too.
    return Done(2, Unit::Kind::kEsc);
  }
  std::string_view inner = bytes.substr(1);
  if (third == '[') {
    // An answer right behind an Esc key press is no Alt with anything: the ESC was the key.
    if (ParseControlSequence(inner, false).reply)
      return Done(1, Unit::Kind::kEsc);
  }
  Unit unit = third == '[' ? ParseControlSequence(inner, true) : ParseSs3(inner, true);
  if (unit.status != Unit::Status::kNeedMore)
    ++unit.length;
  return unit;
}

// ESC and what follows it.
Unit ParseEscape(std::string_view bytes) {
  if (bytes.size() < 2)
    return NeedMore();
  const unsigned char second = At(bytes, 1);
  switch (second) {
    case '[':
      return ParseControlSequence(bytes, false);
    case 'O':
      return ParseSs3(bytes, false);
    case ']':  // OSC
    case 'P':  // DCS
    case '_':  // APC
    case '^':  // PM
    case 'X':  // SOS
      return Opening(Unit::Status::kSkipString, 2);
    case kEsc:
      return ParseEscEsc(bytes);
    default:
      break;
  }
  if (second >= 0x80) {
    Unit character = ParseUtf8(bytes.substr(1));
    if (character.status == Unit::Status::kNeedMore)
      return character;
    return Done(1 + character.length);
  }
  // ESC and a character at once is Alt with that key, never Esc and never the character.
  return Done(2, Unit::Kind::kAltCharacter, second);
}

}  // namespace

Unit Parse(std::string_view bytes) {
  const unsigned char first = At(bytes, 0);
  if (first == kEsc)
    return ParseEscape(bytes);
  if (first == kCsi8)
    return ParseControlSequence(bytes, false, 1);
  // Any other byte from 0x80 up that begins no UTF-8 character, the C1 controls among them, is
  // consumed alone.
  if (first >= 0x80)
    return ParseUtf8(bytes);
  if (first < 0x20 || first == 0x7f)
    return Done(1, Unit::Kind::kControl, first);
  return Done(1, Unit::Kind::kCharacter, first);
}

bool MayBecomePasteStart(std::string_view bytes) {
  constexpr std::string_view kPasteStart = "\x1b[200~";
  if (bytes.size() >= 2 && At(bytes, 0) == kEsc && At(bytes, 1) == kEsc)
    bytes.remove_prefix(1);  // a paste right after a lone ESC
  return bytes.size() >= 2 && bytes.size() < kPasteStart.size() &&
         kPasteStart.substr(0, bytes.size()) == bytes;
}

}  // namespace quorvel::escape_grammar
