#include "keys/key_table.h"

#include <array>
#include <string>
#include <string_view>

namespace quorvel::key_table {
namespace {

constexpr int kGrey = 224;
constexpr int kNone = -1;

// The PC codes of one named key: plain and with each modifier (kNone: the PC has none of its own).
struct NamedCodes {
  int asciiCode;  // 0 for function keys, 224 for the grey cursor and editing keys
  int plain;
  int shift;
  int ctrl;
  int alt;  // Alt always records character code 0
};

// Indexed by NamedKey. Shift with a grey arrow or Del gives the PC the unshifted key's own code;
// those are keys the program acts on, so the combination gets no code rather than that one.
constexpr std::array<NamedCodes, 23> kNamedCodes = {{
    {0, 59, 84, 94, 104},          // F1
    {0, 60, 85, 95, 105},          // F2
    {0, 61, 86, 96, 106},          // F3
    {0, 62, 87, 97, 107},          // F4
    {0, 63, 88, 98, 108},          // F5
    {0, 64, 89, 99, 109},          // F6
    {0, 65, 90, 100, 110},         // F7
    {0, 66, 91, 101, 111},         // F8
    {0, 67, 92, 102, 112},         // F9
    {0, 68, 93, 103, 113},         // F10
    {0, 133, 135, 137, 139},       // F11
    {0, 134, 136, 138, 140},       // F12
    {kGrey, 72, kNone, 141, 152},  // Up
    {kGrey, 80, kNone, 145, 160},  // Down
    {kGrey, 75, kNone, 115, 155},  // Left
    {kGrey, 77, kNone, 116, 157},  // Right
    {kGrey, 71, 71, 119, 151},     // Home
    {kGrey, 79, 79, 117, 159},     // End
    {kGrey, 73, 73, 132, 153},     // PgUp
    {kGrey, 81, 81, 118, 161},     // PgDn
    {kGrey, 82, 82, 146, 162},     // Ins
    {kGrey, 83, kNone, 147, 163},  // Del
    {0, 76, 76, 143, kNone},       // keypad 5
}};

KeyEvent WithChar(unsigned char c, int scanCode) {
  return CharacterKeyEvent(c, scanCode);
}
KeyEvent NoChar(int asciiCode, int scanCode) {
  return NoCharacterKeyEvent(asciiCode, scanCode);
}

}  // namespace

KeyEvent EscKey() {
  return WithChar(0x1b, 1);
}

KeyEvent EnterKey() {
  return WithChar('\r', 28);
}

KeyEvent BackspaceKey() {
  return WithChar('\b', 14);
}

KeyEvent ShiftTabKey() {
  return NoChar(0, 15);
}

KeyEvent CharacterKey(unsigned char character) {
  return WithChar(character, UsMakeCode(character));
}

std::optional<KeyEvent> ControlKey(unsigned char byte) {
  switch (byte) {
    case 0x00:  // Ctrl+Space (Ctrl+2 on the PC)
      return NoChar(0, 3);
    case 0x08:  // terminals send ^H or DEL for Backspace; both mean the key
    case 0x7f:
      return BackspaceKey();
    case 0x09:
      return WithChar('\t', 15);
    case 0x0d:
      return EnterKey();
    case 0x1b:
      return std::nullopt;
    case 0x1c:  // Ctrl+backslash
      return WithChar(byte, 43);
    case 0x1d:  // Ctrl+]
      return WithChar(byte, 27);
    case 0x1e:  // Ctrl+^ (Ctrl+6)
      return WithChar(byte, 7);
    case 0x1f:  // Ctrl+_ (Ctrl+-)
      return WithChar(byte, 12);
    default:
      if (byte > 26)
        return std::nullopt;
      // Ctrl+letter, LF (Ctrl+J) among them: the control character with the letter's code.
      return WithChar(byte, UsMakeCode(static_cast<unsigned char>('A' + byte - 1)));
  }
}

std::optional<KeyEvent> AltCharacterKey(unsigned char byte) {
  if (byte == '\t')
    return NoChar(0, 165);
  if (byte < 32 || byte > 126)
    return std::nullopt;
  int scanCode = UsMakeCode(byte);
  // The PC gives Alt with the digit row (1 to 0, -, =) codes 120 to 131 of their own.
  if (scanCode >= 2 && scanCode <= 13)
    scanCode += 118;
  return NoChar(0, scanCode);
}

std::optional<KeyEvent> KeypadKey(unsigned char final) {
  // Keypad 0 to 9 send ESC O p to ESC O y; these are their scan codes in that order.
  constexpr std::array<int, 10> kDigitScan = {82, 79, 80, 81, 75, 76, 77, 71, 72, 73};
  if (final >= 'p' && final <= 'y')
    return WithChar(static_cast<unsigned char>('0' + (final - 'p')), kDigitScan[final - 'p']);
  switch (final) {
    case 'n':
      return WithChar('.', 83);
    case 'k':
      return WithChar('+', 78);
    case 'm':
      return WithChar('-', 74);
    case 'j':
      return WithChar('*', 55);
    case 'o':
      return WithChar('/', 53);
    case 'l':  // the VT keypad's comma
      return WithChar(',', 51);
    case 'X':  // keypad '=' on keyboards that have one
      return WithChar('=', 13);
    case 'M':
      // The PC records keypad Enter with a scan code of its own; a terminal cannot tell the two
      // Enter keys apart reliably, and users typing on the keypad expect Enter to work.
      return EnterKey();
    default:
      return std::nullopt;
  }
}

std::optional<KeyEvent> NamedKeyEvent(NamedKey key, unsigned modifiers) {
  const NamedCodes& codes = kNamedCodes[static_cast<std::size_t>(key)];
  int scanCode = codes.plain;
  int asciiCode = codes.asciiCode;
  if ((modifiers & kCtrl) != 0) {
    scanCode = codes.ctrl;
  } else if ((modifiers & kAlt) != 0) {
    scanCode = codes.alt;
    asciiCode = 0;
  } else if ((modifiers & kShift) != 0) {
    scanCode = codes.shift;
  }
  if (scanCode == kNone)
    return std::nullopt;
  return NoChar(asciiCode, scanCode);
}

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
    case 57427:  // the kitty keyboard protocol's keypad 5 with Num Lock off
      return ModifiedKey{NamedKey::kBegin};
    default:
      return std::nullopt;
  }
}

std::optional<KeyEvent> KittyKey(int code, unsigned modifiers) {
  // The keypad's text keys, from KP_0 on, in the order of the application-keypad bytes.
  constexpr std::string_view kKeypadText = "pqrstuvwxynojmkMXl";
  constexpr int kKeypadFirst = 57399;
  // KP_LEFT to KP_BEGIN: with Num Lock off the keypad's own scan codes and no character.
  constexpr std::array<int, 11> kKeypadMoves = {75, 77, 72, 80, 73, 81, 71, 79, 82, 83, 76};
  constexpr int kKeypadMovesFirst = 57417;
  modifiers &= ~kKittyLocks;
  if (modifiers == kCtrl && code >= 'a' && code <= 'z') {
    // Ctrl with a letter: its control character with the letter's own scan code, so that
    // Ctrl+H, Ctrl+M and Ctrl+I are not Backspace, Enter and Tab.
    return WithChar(static_cast<unsigned char>(code - 'a' + 1),
                    UsMakeCode(static_cast<unsigned char>(code)));
  }
  if (modifiers == kCtrl) {
    switch (code) {
      case '[':
        return WithChar(0x1b, 26);  // Ctrl+[ carries Esc's character, not its scan code
      case '\\':
        return WithChar(0x1c, 43);
      case ']':
        return WithChar(0x1d, 27);
      case '2':
        return NoChar(0, 3);
      case '6':
        return WithChar(0x1e, 7);
      case '-':
        return WithChar(0x1f, 12);
      default:
        return std::nullopt;
    }
  }
  if (modifiers == kShift && code == '\t')
    return ShiftTabKey();
  if (modifiers != 0)
    return std::nullopt;
  switch (code) {
    case 27:
      return EscKey();
    case 13:
      return EnterKey();
    case 9:
      return WithChar('\t', 15);
    case 127:
      return BackspaceKey();
    default:
      break;
  }
  if (code >= 32 && code <= 126)
    return CharacterKey(static_cast<unsigned char>(code));
  if (code >= kKeypadFirst && code < kKeypadFirst + static_cast<int>(kKeypadText.size()))
    return KeypadKey(static_cast<unsigned char>(kKeypadText[code - kKeypadFirst]));
  if (code >= kKeypadMovesFirst && code < kKeypadMovesFirst + static_cast<int>(kKeypadMoves.size()))
    return NoChar(0, kKeypadMoves[code - kKeypadMovesFirst]);
  return std::nullopt;
}

std::vector<KeyString> BuiltInKeyStrings() {
  std::vector<KeyString> sequences;
  // The Linux console's F1 to F5.
  for (char letter = 'A'; letter <= 'E'; ++letter) {
    auto key = static_cast<NamedKey>(letter - 'A');
    sequences.push_back({std::string("\x1b[[") + letter, NamedKeyEvent(key, 0)});
  }
  // rxvt ends its Shift forms of the editing keys, F11 and F12 with '$', which the grammar reads
  // as an intermediate byte rather than the end of the sequence.
  for (int number : {2, 3, 5, 6, 7, 8, 23, 24}) {
    ModifiedKey named = *NumberedKey(number);
    sequences.push_back({"\x1b[" + std::to_string(number) + "$",
                         NamedKeyEvent(named.key, named.modifiers | kShift)});
  }
  return sequences;
}

}  // namespace quorvel::key_table
