#include "console/terminal/key_decoder.h"

#include <algorithm>
#include <charconv>
#include <cstddef>
#include <system_error>
#include <utility>

#include "console/terminal/key_table.h"

namespace quorvel {
namespace {

using key_table::kAlt;
using key_table::kCtrl;
using key_table::kShift;
using key_table::NamedKey;

constexpr unsigned char kEscByte = 0x1b;
constexpr unsigned char kBel = 0x07;
// No key string comes near this length; a sequence that reaches it is skipped, not stored.
constexpr std::size_t kLongestSequence = 64;
// What a terminal sends after a bracketed paste.
constexpr std::string_view kPasteEnd = "\x1b[201~";

// What the bytes at the front of the pending buffer amount to.
struct Unit {
  enum class Status {
    kNeedMore,      // the beginning of something longer: wait for more bytes or the timeout
    kDone,          // `length` bytes are one unit, delivered as `key` if it has one
    kSkipSequence,  // `length` bytes open an overlong CSI, skipped up to its final byte
    kSkipString,    // `length` bytes open a control string, skipped up to BEL or ST
    kStartPaste,    // `length` bytes are the start marker of a bracketed paste
  };
  Status status = Status::kNeedMore;
  std::size_t length = 0;
  std::optional<KeyEvent> key;
  std::optional<KeyDecoder::Reply> reply = std::nullopt;
};

// More bytes are needed to tell what the pending ones are.
Unit NeedMore() {
  return Unit{};
}

// The first `length` bytes are one unit.
Unit Done(std::size_t length, std::optional<KeyEvent> key = std::nullopt) {
  return Unit{Unit::Status::kDone, length, std::move(key)};
}

// Byte classes of the ECMA-48 control sequence grammar.
bool IsParameter(unsigned char byte) {
  return byte >= 0x30 && byte <= 0x3f;
}
bool IsIntermediate(unsigned char byte) {
  return byte >= 0x20 && byte <= 0x2f;
}
bool IsFinal(unsigned char byte) {
  return byte >= 0x40 && byte <= 0x7e;
}

// Byte i of `bytes`, unsigned so that comparisons with codes above 127 work.
unsigned char At(std::string_view bytes, std::size_t i) {
  return static_cast<unsigned char>(bytes[i]);
}

// The numbers of a parameter string such as "1;5" (an empty field counts as 0); nullopt for the
// private and sub-parameter forms, which no key uses.
std::optional<std::vector<int>> Parameters(std::string_view text) {
  std::vector<int> values;
  if (text.empty())
    return values;
  for (std::size_t start = 0;;) {
    std::size_t end = std::min(text.find(';', start), text.size());
    std::string_view field = text.substr(start, end - start);
    int value = 0;
    if (!field.empty()) {
      auto [next, error] = std::from_chars(field.data(), field.data() + field.size(), value);
      if (error != std::errc{} || next != field.data() + field.size())
        return std::nullopt;
    }
    values.push_back(value);
    if (end == text.size())
      return values;
    start = end + 1;
  }
}

// xterm's modifier parameter (2 Shift, 3 Alt, 5 Ctrl, ... 16 with Meta) as modifier bits.
std::optional<unsigned> Modifiers(int parameter) {
  if (parameter < 2 || parameter > 16)
    return std::nullopt;
  auto bits = static_cast<unsigned>(parameter - 1);
  if ((bits & 8u) != 0)
    bits = (bits & 7u) | kAlt;
  return bits;
}

// A number of a kitty key report: a field, or its first sub-field where ':' parts follow; an empty
// one takes the default. nullopt when it is no number.
std::optional<int> KittyNumber(std::string_view field, int fallback) {
  field = field.substr(0, field.find(':'));
  if (field.empty())
    return fallback;
  int value = 0;
  auto [next, error] = std::from_chars(field.data(), field.data() + field.size(), value);
  if (error != std::errc{} || next != field.data() + field.size())
    return std::nullopt;
  return value;
}

// ESC [ code[:alternates] ; modifiers[:event] ; text u of the kitty keyboard protocol. A key's
// release is not a keystroke; its repeat is, as on the PC.
std::optional<KeyEvent> DecodeKittyKey(std::string_view parameters) {
  const std::size_t codeEnd = std::min(parameters.find(';'), parameters.size());
  std::string_view rest = parameters.substr(std::min(codeEnd + 1, parameters.size()));
  rest = rest.substr(0, rest.find(';'));
  const auto code = KittyNumber(parameters.substr(0, codeEnd), -1);
  const auto modifiers = KittyNumber(rest, 1);
  const std::size_t colon = rest.find(':');
  const auto event = colon == std::string_view::npos ? std::optional<int>(1)
                                                     : KittyNumber(rest.substr(colon + 1), 1);
  if (!code || !modifiers || !event || *modifiers < 1 || *event == 3)
    return std::nullopt;
  return key_table::KittyKey(*code, static_cast<unsigned>(*modifiers - 1));
}

// The key that a letter final byte names, after CSI and after SS3 alike.
std::optional<NamedKey> LetterKey(unsigned char final) {
  switch (final) {
    case 'A':
      return NamedKey::kUp;
    case 'B':
      return NamedKey::kDown;
    case 'C':
      return NamedKey::kRight;
    case 'D':
      return NamedKey::kLeft;
    case 'H':
      return NamedKey::kHome;
    case 'F':
      return NamedKey::kEnd;
    case 'E':  // xterm
    case 'G':  // the Linux console
      return NamedKey::kBegin;
    case 'P':
    case 'Q':
    case 'R':
    case 'S':
      return static_cast<NamedKey>(final - 'P');
    default:
      return std::nullopt;
  }
}

// The key of ESC [ parameters intermediates final; `extra` holds modifiers from an ESC prefix.
std::optional<KeyEvent> DecodeCsi(std::string_view parameters, std::string_view intermediates,
                                  unsigned char final, unsigned extra) {
  if (final == 'u' && intermediates.empty()) {
    // Alt with a key is sent as a modifier of the report, not as an ESC before it.
    return extra == 0 ? DecodeKittyKey(parameters) : std::nullopt;
  }
  auto values = Parameters(parameters);
  if (!intermediates.empty() || !values)
    return std::nullopt;
  if (auto letter = LetterKey(final)) {
    // Plain keys carry no parameters (or a lone 1); modified ones carry 1;modifier.
    if (values->empty() || (values->size() == 1 && (*values)[0] == 1))
      return key_table::NamedKeyEvent(*letter, extra);
    if (values->size() == 2 && (*values)[0] == 1) {
      if (auto modifiers = Modifiers((*values)[1]))
        return key_table::NamedKeyEvent(*letter, *modifiers | extra);
    }
    return std::nullopt;
  }
  if (final >= 'a' && final <= 'd' && values->empty())  // rxvt's Shift+arrows
    return key_table::NamedKeyEvent(*LetterKey(final - 'a' + 'A'), kShift | extra);
  if (final == 'Z' && values->empty() && extra == 0)
    return key_table::ShiftTabKey();
  // ESC [ number ~, with xterm's ;modifier, or with rxvt's '^' (Ctrl) and '@' (Ctrl+Shift).
  if (final != '~' && final != '^' && final != '@')
    return std::nullopt;
  if (values->empty() || values->size() > 2)
    return std::nullopt;
  auto numbered = key_table::NumberedKey((*values)[0]);
  if (!numbered)
    return std::nullopt;
  unsigned modifiers = numbered->modifiers | extra;
  if (final == '^')
    modifiers |= kCtrl;
  if (final == '@')
    modifiers |= kCtrl | kShift;
  if (values->size() == 2) {
    auto given = Modifiers((*values)[1]);
    if (!given || final != '~')
      return std::nullopt;
    modifiers |= *given;
  }
  return key_table::NamedKeyEvent(numbered->key, modifiers);
}

// The key of ESC O parameters final; `extra` holds modifiers from an ESC prefix.
std::optional<KeyEvent> DecodeSs3(std::string_view parameters, unsigned char final,
                                  unsigned extra) {
  auto values = Parameters(parameters);
  if (!values || values->size() > 2)
    return std::nullopt;
  unsigned modifiers = extra;
  // Some terminals put a modifier between ESC O and the final byte: ESC O 5 A, ESC O 1;2 P.
  if (!values->empty()) {
    auto given = Modifiers(values->back());
    if (!given || (values->size() == 2 && (*values)[0] != 1))
      return std::nullopt;
    modifiers |= *given;
  }
  if (auto letter = LetterKey(final))
    return key_table::NamedKeyEvent(*letter, modifiers);
  if (final >= 'a' && final <= 'd')  // rxvt's Ctrl+arrows
    return key_table::NamedKeyEvent(*LetterKey(final - 'a' + 'A'), kCtrl | modifiers);
  if (modifiers != 0)
    return std::nullopt;
  return key_table::KeypadKey(final);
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

// The query a control sequence answers, if it is one of the answers the program asks for.
std::optional<KeyDecoder::Reply> ReplyTo(std::string_view parameters, unsigned char final) {
  if (parameters.size() < 2 || parameters[0] != '?')
    return std::nullopt;
  const std::string_view values = parameters.substr(1);
  const bool digits = values.find_first_not_of("0123456789") == std::string_view::npos;
  if (final == 'u' && digits)
    return KeyDecoder::Reply::kKeyboardFlags;
  if (final == 'c' && values.find_first_not_of("0123456789;") == std::string_view::npos)
    return KeyDecoder::Reply::kDeviceAttributes;
  return std::nullopt;
}

// ESC [ ...: a control sequence, up to its final byte.
Unit ParseControlSequence(std::string_view bytes, unsigned extra) {
  const std::size_t size = bytes.size();
  std::size_t i = 2;
  if (i < size && At(bytes, i) == '[') {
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
  if (i == size) {
    if (size >= kLongestSequence)
      return Unit{Unit::Status::kSkipSequence, size, std::nullopt};
    return NeedMore();
  }
  const unsigned char final = At(bytes, i);
  if (!IsFinal(final))
    return Done(i);  // broken off by a byte that cannot belong to it, which starts the next unit
  if (final == 'M' && i == 2) {
    // An X10 mouse report: button, column and row follow as three raw bytes.
    return size < 6 ? NeedMore() : Done(6);
  }
  const std::string_view parameters = bytes.substr(2, parametersEnd - 2);
  const std::string_view intermediates = bytes.substr(parametersEnd, i - parametersEnd);
  if (intermediates.empty()) {
    // A paste right after a lone ESC is still a paste: its text must never pass for keys.
    if (final == '~' && parameters == "200")
      return Unit{Unit::Status::kStartPaste, i + 1, std::nullopt, std::nullopt};
    if (auto reply = ReplyTo(parameters, final); reply && extra == 0)
      return Unit{Unit::Status::kDone, i + 1, std::nullopt, reply};
  }
  return Done(i + 1, DecodeCsi(parameters, intermediates, final, extra));
}

// ESC O ...: one final byte, after the modifier parameters some terminals put first.
Unit ParseSs3(std::string_view bytes, unsigned extra) {
  const std::size_t size = bytes.size();
  std::size_t i = 2;
  while (i < size && IsParameter(At(bytes, i)))
    ++i;
  if (i == size) {
    if (size >= kLongestSequence)
      return Unit{Unit::Status::kSkipSequence, size, std::nullopt};
    return NeedMore();
  }
  const unsigned char final = At(bytes, i);
  if (!IsFinal(final))
    return Done(i);
  return Done(i + 1, DecodeSs3(bytes.substr(2, i - 2), final, extra));
}

// ESC ESC ...: terminals send Alt with a key as ESC and the key's own bytes.
Unit ParseEscEsc(std::string_view bytes) {
  if (bytes.size() < 3)
    return NeedMore();
  const unsigned char third = At(bytes, 2);
  if (third != '[' && third != 'O') {
    // Alt+Esc. The PC gives it Esc's own scan code, so it has no code to be delivered with.
    return Done(2);
  }
  std::string_view inner = bytes.substr(1);
  if (third == '[') {
    // An answer right behind an Esc key press is no Alt with anything: the ESC was the key.
    if (ParseControlSequence(inner, 0).reply)
      return Done(1, key_table::EscKey());
  }
  Unit unit = third == '[' ? ParseControlSequence(inner, kAlt) : ParseSs3(inner, kAlt);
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
      return ParseControlSequence(bytes, 0);
    case 'O':
      return ParseSs3(bytes, 0);
    case ']':  // OSC
    case 'P':  // DCS
    case '_':  // APC
    case '^':  // PM
    case 'X':  // SOS
      return Unit{Unit::Status::kSkipString, 2, std::nullopt};
    case kEscByte:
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
  return Done(2, key_table::AltCharacterKey(second));
}

// The unit at the front of `bytes` by the grammar alone.
Unit Parse(std::string_view bytes) {
  const unsigned char first = At(bytes, 0);
  if (first == kEscByte)
    return ParseEscape(bytes);
  if (first >= 0x80)
    return ParseUtf8(bytes);
  if (first < 0x20 || first == 0x7f)
    return Done(1, key_table::ControlKey(first));
  return Done(1, key_table::CharacterKey(first));
}

// The unit at the front of `bytes`: a key string of the table if one fits, else the grammar's.
// `settle` means the timeout has fired and nothing more belongs to these bytes.
Unit Step(const SequenceTable& table, std::string_view bytes, bool settle) {
  if (!settle && table.ExtendsBeyond(bytes))
    return NeedMore();
  if (auto match = table.LongestMatch(bytes))
    return Done(match->length, match->key);
  Unit unit = Parse(bytes);
  if (!settle || unit.status == Unit::Status::kDone)
    return unit;
  // Still alone when the time is up, an ESC is the Esc key; anything else unfinished is no key.
  if (bytes.size() == 1 && At(bytes, 0) == kEscByte)
    return Done(1, key_table::EscKey());
  return Done(bytes.size());
}

// Whether a terminfo string can stand for a key without taking Esc or a character away.
bool Usable(std::string_view bytes) {
  if (bytes.size() != 1)
    return !bytes.empty();
  const unsigned char only = At(bytes, 0);
  return only != kEscByte && (only < 0x20 || only > 0x7e);
}

}  // namespace

KeyDecoder::KeyDecoder(std::vector<Sequence> known, std::chrono::milliseconds escTimeout)
    : escTimeout_(std::max(escTimeout, std::chrono::milliseconds(0))) {
  for (Sequence& sequence : known) {
    if (Usable(sequence.bytes))
      sequences_.Add(std::move(sequence.bytes), std::move(sequence.key));
  }
  for (key_table::BuiltInSequence& sequence : key_table::BuiltInSequences())
    sequences_.Add(std::move(sequence.bytes), std::move(sequence.key));
}

void KeyDecoder::Feed(std::string_view bytes, TimePoint now, std::vector<KeyEvent>& out) {
  // Bytes that have waited out their time belong to nothing that arrives now.
  Tick(now, out);
  for (char byte : bytes) {
    lastByteAt_ = now;
    Accept(static_cast<unsigned char>(byte), out);
  }
}

std::optional<KeyDecoder::TimePoint> KeyDecoder::Deadline() const {
  if (pasting_)
    return lastByteAt_ + kPasteTimeout;
  if (pending_.empty() && skipping_ == Skipping::kNone)
    return std::nullopt;
  return lastByteAt_ + escTimeout_;
}

void KeyDecoder::Tick(TimePoint now, std::vector<KeyEvent>& out) {
  std::optional<TimePoint> deadline = Deadline();
  if (!deadline || now < *deadline)
    return;
  if (pasting_) {
    // Its end marker was lost: what came cannot be trusted to be the whole paste.
    pasting_ = false;
    pasted_.clear();
    return;
  }
  // A control string that has gone silent is abandoned rather than left to swallow later keys.
  skipping_ = Skipping::kNone;
  Drain(true, out);
}

void KeyDecoder::Reset() {
  pending_.clear();
  skipping_ = Skipping::kNone;
  if (pasting_) {
    pasteDropped_ = true;
    pasted_.clear();
  }
}

std::vector<KeyDecoder::Reply> KeyDecoder::TakeReplies() {
  return std::exchange(replies_, {});
}

void KeyDecoder::Accept(unsigned char byte, std::vector<KeyEvent>& out) {
  if (pasting_) {
    Paste(byte, out);
    return;
  }
  if (Skip(byte))
    return;
  pending_.push_back(static_cast<char>(byte));
  Drain(false, out);
}

void KeyDecoder::Drain(bool settle, std::vector<KeyEvent>& out) {
  while (!pending_.empty()) {
    Unit unit = Step(sequences_, pending_, settle);
    if (unit.status == Unit::Status::kNeedMore)
      return;
    if (unit.key)
      out.push_back(*unit.key);
    if (unit.reply)
      replies_.push_back(*unit.reply);
    pending_.erase(0, unit.length);
    if (unit.status == Unit::Status::kDone)
      continue;
    if (unit.status == Unit::Status::kStartPaste) {
      pasting_ = true;
      pasteDropped_ = false;
      pasteCut_ = false;
      pasted_.clear();
      endMatched_ = 0;
      // Bytes already here after the marker are pasted text like those still to come.
      std::string rest = std::exchange(pending_, std::string());
      for (std::size_t i = 0; i < rest.size(); ++i) {
        if (!pasting_) {
          pending_.append(rest, i);
          break;
        }
        Paste(static_cast<unsigned char>(rest[i]), out);
      }
      continue;
    }
    skipping_ =
        unit.status == Unit::Status::kSkipString ? Skipping::kString : Skipping::kControlSequence;
    // Bytes already here after the opening pass through the skip like those still to come.
    std::string rest = std::exchange(pending_, std::string());
    for (char byte : rest) {
      if (!Skip(static_cast<unsigned char>(byte)))
        pending_.push_back(byte);
    }
  }
}

void KeyDecoder::Paste(unsigned char byte, std::vector<KeyEvent>& out) {
  if (byte == static_cast<unsigned char>(kPasteEnd[endMatched_])) {
    if (++endMatched_ < kPasteEnd.size())
      return;
    pasting_ = false;
    endMatched_ = 0;
    if (!pasteDropped_)
      out.push_back(PasteEvent(std::exchange(pasted_, std::string()), pasteCut_));
    pasted_.clear();
    return;
  }
  // What looked like the start of the end marker was pasted text.
  for (std::size_t i = 0; i < endMatched_; ++i)
    KeepPasted(kPasteEnd[i]);
  endMatched_ = 0;
  if (byte == kEscByte)
    endMatched_ = 1;
  else
    KeepPasted(static_cast<char>(byte));
}

void KeyDecoder::KeepPasted(char byte) {
  if (pasteDropped_)
    return;
  if (pasted_.size() < kLongestPaste)
    pasted_.push_back(byte);
  else
    pasteCut_ = true;
}

bool KeyDecoder::Skip(unsigned char byte) {
  switch (skipping_) {
    case Skipping::kNone:
      return false;
    case Skipping::kControlSequence:
      if (IsParameter(byte) || IsIntermediate(byte))
        return true;
      skipping_ = Skipping::kNone;
      return IsFinal(byte);  // the final byte ends the sequence; any other begins the next unit
    case Skipping::kString:
      if (byte == kBel)
        skipping_ = Skipping::kNone;
      else if (byte == kEscByte)
        skipping_ = Skipping::kStringEscape;
      return true;
    case Skipping::kStringEscape:
      skipping_ = Skipping::kNone;
      if (byte == '\\')
        return true;
      // An ESC that is not part of ST breaks the string off and begins the next unit.
      pending_.push_back(static_cast<char>(kEscByte));
      return false;
  }
  return false;
}

}  // namespace quorvel
