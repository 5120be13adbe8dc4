#include "keys/pc_keys.h"

#include <array>
#include <cstddef>
#include <stdexcept>
#include <string>

namespace quorvel::pc_keys {
namespace {

// US layout, scan code set 1: the make code of the key that types each printable character
// (32 to 126); a shifted character carries the code of its key.
constexpr std::array<int, 95> kPrintableScan = {
    57, 2,  40, 4,  5,  6,  8,  40, 10, 11, 9,  13, 51,
    12, 52, 53,                                          // space ! " # $ % & ' ( ) * + , - . /
    11, 2,  3,  4,  5,  6,  7,  8,  9,  10,              // 0 to 9
    39, 39, 51, 13, 52, 53, 3,                           // : ; < = > ? @
    30, 48, 46, 32, 18, 33, 34, 35, 23, 36, 37, 38, 50,  // A to M
    49, 24, 25, 16, 19, 31, 20, 22, 47, 17, 45, 21, 44,  // N to Z
    26, 43, 27, 7,  12, 41,                              // [ \ ] ^ _ `
    30, 48, 46, 32, 18, 33, 34, 35, 23, 36, 37, 38, 50,  // a to m
    49, 24, 25, 16, 19, 31, 20, 22, 47, 17, 45, 21, 44,  // n to z
    26, 43, 27, 41,                                      // { | } ~
};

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

KeyEvent TabKey() {
  return WithChar('\t', 15);
}

KeyEvent ShiftTabKey() {
  return NoChar(0, 15);
}

KeyEvent CharacterKey(unsigned char character) {
  return WithChar(character, UsMakeCode(character));
}

std::optional<KeyEvent> CtrlKey(unsigned char key) {
  if (key >= 'a' && key <= 'z')
    return WithChar(static_cast<unsigned char>(key - 'a' + 1), UsMakeCode(key));
  switch (key) {
    case '[':  // Esc's character, with its own key's code rather than Esc's
      return WithChar(0x1b, UsMakeCode(key));
    case '\\':
      return WithChar(0x1c, UsMakeCode(key));
    case ']':
      return WithChar(0x1d, UsMakeCode(key));
    case '2':  // character 0, which the PC records as no character
      return NoChar(0, UsMakeCode(key));
    case '6':  // as Ctrl+^
      return WithChar(0x1e, UsMakeCode(key));
    case '-':  // as Ctrl+_
      return WithChar(0x1f, UsMakeCode(key));
    default:
      return std::nullopt;
  }
}

std::optional<KeyEvent> ControlKey(unsigned char byte) {
  switch (byte) {
    case 0x00:  // Ctrl+Space (Ctrl+2 on the PC)
      return CtrlKey('2');
    case 0x08:  // terminals send ^H or DEL for Backspace; both mean the key
    case 0x7f:
      return BackspaceKey();
    case 0x09:
      return TabKey();
    case 0x0d:
      return EnterKey();
    case 0x1b:
      return std::nullopt;
    case 0x1c:
      return CtrlKey('\\');
    case 0x1d:
      return CtrlKey(']');
    case 0x1e:  // Ctrl+^ (Ctrl+6)
      return CtrlKey('6');
    case 0x1f:  // Ctrl+_ (Ctrl+-)
      return CtrlKey('-');
    default:
      if (byte > 26)
        return std::nullopt;
      // Ctrl+letter, LF (Ctrl+J) among them.
      return CtrlKey(static_cast<unsigned char>('a' + byte - 1));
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

std::optional<KeyEvent> KeypadKey(char typed) {
  // Keypad 0 to 9 carry the codes of the keys Num Lock turns them into.
  constexpr std::array<int, 10> kDigitScan = {82, 79, 80, 81, 75, 76, 77, 71, 72, 73};
  if (typed >= '0' && typed <= '9')
    return WithChar(static_cast<unsigned char>(typed), kDigitScan[typed - '0']);
  switch (typed) {
    case '.':
      return WithChar('.', 83);
    case '+':
      return WithChar('+', 78);
    case '-':
      return WithChar('-', 74);
    case '*':
      return WithChar('*', 55);
    case '/':
      return WithChar('/', 53);
    case ',':  // the VT keypad's comma
      return WithChar(',', 51);
    case '=':  // on keyboards that have one
      return WithChar('=', 13);
    case '\r':
      // The PC records keypad Enter with a scan code of its own; a terminal cannot tell the two
      // Enter keys apart reliably, and users typing on the keypad expect Enter to work.
      return EnterKey();
    default:
      return std::nullopt;
  }
}

int UsMakeCode(unsigned char character) {
  if (character < 32 || character > 126) {
    throw std::out_of_range("no printable character: " + std::to_string(character));
  }
  return kPrintableScan[character - 32u];
}

KeyEvent KeypadMoveKey(NamedKey key) {
  return NoChar(0, kNamedCodes[static_cast<std::size_t>(key)].plain);
}

}  // namespace quorvel::pc_keys
