#include "keys/vt_keys.h"

#include <algorithm>
#include <charconv>
#include <cstddef>
#include <string>
#include <system_error>

#include "keys/pc_keys.h"

namespace quorvel::vt_keys {
namespace {

using pc_keys::kAlt;
using pc_keys::kCtrl;
using pc_keys::kShift;
using pc_keys::NamedKey;
using pc_keys::NamedKeyEvent;

// A named key together with the modifiers a key string implies.
struct ModifiedKey {
  NamedKey key;
  unsigned modifiers = 0;
};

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

// The key of a numbered key string, ESC [ number ~.
std::optional<ModifiedKey> NumberedKey(int number) {
  switch (number) {
    case 1:  // VT220 Find, where xterm and the Linux console put Home
    case 7:  // rxvt
      return ModifiedKey{NamedKey::kHome};
    case 2:
      return ModifiedKey{NamedKey::kInsert};
    case 3:
      return ModifiedKey{NamedKey::kDelete};
    case 4:  // VT220 Select
    case 8:  // rxvt
      return ModifiedKey{NamedKey::kEnd};
    case 5:
      return ModifiedKey{NamedKey::kPageUp};
    case 6:
      return ModifiedKey{NamedKey::kPageDown};
    case 11:  // rxvt F1 to F4 (xterm sends ESC O P to S)
    case 12:
    case 13:
    case 14:
    case 15:
      return ModifiedKey{static_cast<NamedKey>(number - 11)};
    case 17:
    case 18:
    case 19:
    case 20:
    case 21:
      return ModifiedKey{static_cast<NamedKey>(number - 12)};
    case 23:
      return ModifiedKey{NamedKey::kF11};
    case 24:
      return ModifiedKey{NamedKey::kF12};
    // F13 to F20: Shift+F3 to Shift+F10 on rxvt and the Linux console.
    case 25:
      return ModifiedKey{NamedKey::kF3, kShift};
    case 26:
      return ModifiedKey{NamedKey::kF4, kShift};
    case 28:
    case 29:
      return ModifiedKey{static_cast<NamedKey>(number - 24), kShift};
    case 31:
    case 32:
    case 33:
    case 34:
      return ModifiedKey{static_cast<NamedKey>(number - 25), kShift};
    case 57427:  // the kitty keyboard protocol's keypad 5 with Num Lock off, in this form
      return ModifiedKey{NamedKey::kBegin};
    default:
      return std::nullopt;
  }
}

}  // namespace

std::optional<KeyEvent> ControlSequenceKey(std::string_view parameters,
                                           std::string_view intermediates, unsigned char final,
                                           bool alt) {
  const unsigned extra = alt ? kAlt : 0;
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
    return pc_keys::ShiftTabKey();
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

std::optional<KeyEvent> Ss3Key(std::string_view parameters, unsigned char final, bool alt) {
  auto values = Parameters(parameters);
  if (!values || values->size() > 2)
    return std::nullopt;
  unsigned modifiers = alt ? kAlt : 0;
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

std::optional<KeyEvent> KeypadKey(unsigned char final) {
  // Keypad 0 to 9 send ESC O p to ESC O y.
  if (final >= 'p' && final <= 'y')
    return pc_keys::KeypadKey(static_cast<char>('0' + (final - 'p')));
  switch (final) {
    case 'n':
      return pc_keys::KeypadKey('.');
    case 'k':
      return pc_keys::KeypadKey('+');
    case 'm':
      return pc_keys::KeypadKey('-');
    case 'j':
      return pc_keys::KeypadKey('*');
    case 'o':
      return pc_keys::KeypadKey('/');
    case 'l':
      return pc_keys::KeypadKey(',');
    case 'X':
      return pc_keys::KeypadKey('=');
    case 'M':
      return pc_keys::KeypadKey('\r');
    default:
      return std::nullopt;
  }
}

std::vector<KeyString> BuiltInKeyStrings() {
  std::vector<KeyString> keyStrings;
  // The Linux console's F1 to F5.
  for (char letter = 'A'; letter <= 'E'; ++letter) {
    auto key = static_cast<NamedKey>(letter - 'A');
    keyStrings.push_back({std::string("\x1b[[") + letter, NamedKeyEvent(key, 0)});
  }
  // rxvt ends its Shift forms of the editing keys, F11 and F12 with '$', which the grammar reads
  // as an intermediate byte rather than the end of the sequence.
  for (int number : {2, 3, 5, 6, 7, 8, 23, 24}) {
    ModifiedKey named = *NumberedKey(number);
    keyStrings.push_back({"\x1b[" + std::to_string(number) + "$",
                          NamedKeyEvent(named.key, named.modifiers | kShift)});
  }
  return keyStrings;
}

}  // namespace quorvel::vt_keys
