#include "keys/unit_key.h"

#include <algorithm>
#include <charconv>
#include <cstddef>
#include <string_view>
#include <system_error>
#include <vector>

#include "keys/key_table.h"

namespace quorvel::key_table {
namespace {

using escape_grammar::Unit;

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
  return KittyKey(*code, static_cast<unsigned>(*modifiers - 1));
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
      return NamedKeyEvent(*letter, extra);
    if (values->size() == 2 && (*values)[0] == 1) {
      if (auto modifiers = Modifiers((*values)[1]))
        return NamedKeyEvent(*letter, *modifiers | extra);
    }
    return std::nullopt;
  }
  if (final >= 'a' && final <= 'd' && values->empty())  // rxvt's Shift+arrows
    return NamedKeyEvent(*LetterKey(final - 'a' + 'A'), kShift | extra);
  if (final == 'Z' && values->empty() && extra == 0)
    return ShiftTabKey();
  // ESC [ number ~, with xterm's ;modifier, or with rxvt's '^' (Ctrl) and '@' (Ctrl+Shift).
  if (final != '~' && final != '^' && final != '@')
    return std::nullopt;
  if (values->empty() || values->size() > 2)
    return std::nullopt;
  auto numbered = NumberedKey((*values)[0]);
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
  return NamedKeyEvent(numbered->key, modifiers);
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
    return NamedKeyEvent(*letter, modifiers);
  if (final >= 'a' && final <= 'd')  // rxvt's Ctrl+arrows
    return NamedKeyEvent(*LetterKey(final - 'a' + 'A'), kCtrl | modifiers);
  if (modifiers != 0)
    return std::nullopt;
  return KeypadKey(final);
}

}  // namespace

std::optional<KeyEvent> UnitKey(const Unit& unit) {
  const unsigned extra = unit.escPrefix ? kAlt : 0;
  switch (unit.kind) {
    case Unit::Kind::kNone:
      return std::nullopt;
    case Unit::Kind::kCharacter:
      return CharacterKey(unit.byte);
    case Unit::Kind::kControl:
      return ControlKey(unit.byte);
    case Unit::Kind::kAltCharacter:
      return AltCharacterKey(unit.byte);
    case Unit::Kind::kEsc:
      return EscKey();
    case Unit::Kind::kControlSequence:
      return DecodeCsi(unit.parameters, unit.intermediates, unit.byte, extra);
    case Unit::Kind::kSs3:
      return DecodeSs3(unit.parameters, unit.byte, extra);
  }
  return std::nullopt;
}

}  // namespace quorvel::key_table
