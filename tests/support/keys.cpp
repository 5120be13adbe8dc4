/*
 * Builds key events for a US PC keyboard from the key a test names. Main keyboard characters get
 * their scan code from their position in a table of rows, keypad characters from a switch, and the
 * other keys from fixed codes or a sum on the key's number. Each result is made by one of two
 * helpers, one pairing a character with a scan code, the other marking the event as having no
 * character. Nothing is kept between calls, and an argument outside a method's range throws
 * std::invalid_argument.
 */
#include "keys.h"

#include <array>
#include <stdexcept>
#include <string>
#include <string_view>

namespace quorvel {
namespace {

KeyEvent NoChar(int asciiCode, int scanCode) {
  return NoCharacterKeyEvent(asciiCode, scanCode);
}
KeyEvent WithChar(char c, int scanCode) {
  return CharacterKeyEvent(static_cast<unsigned char>(c), scanCode);
}

constexpr int kGrey = 224;

// The US layout's character keys, row by row, each row as its keys' make codes run from `first`,
// unshifted and shifted: the keyboard as a user sees it.
struct KeyRow {
  // A key's code is first plus its index, so plain and shifted must list the same keys in the same
  // order: '5' and '%' are both at index 4 of the row from 2, giving 6.
  int first;
  std::string_view plain;
  std::string_view shifted;
};
constexpr KeyRow kKeyRows[] = {
    {2, "1234567890-=", "!@#$%^&*()_+"},
    {16, "qwertyuiop[]", "QWERTYUIOP{}"},
    {30, "asdfghjkl;'`", "ASDFGHJKL:\"~"},
    {43, "\\zxcvbnm,./", "|ZXCVBNM<>?"},
    {57, " ", " "},
};

// The make code of the key that types c, Shift or not.
int MakeCode(char c) {
  for (const KeyRow& row : kKeyRows) {
    for (std::string_view keys : {row.plain, row.shifted}) {
      if (const std::size_t at = keys.find(c); at != std::string_view::npos)
        return row.first + static_cast<int>(at);
    }
  }
  // Char's range check lets through only characters that the table holds, so a gap in the table
  // would show here.
  throw std::invalid_argument(std::string("no key of the main keyboard types ") + c);
}

// The keypad's scan code for a key that Num Lock turns into c.
int KeypadScan(char c) {
  switch (c) {
    case '7':
      return 71;
    case '8':
      return 72;
    case '9':
      return 73;
    case '-':
      return 74;
    case '4':
      return 75;
    case '5':
      return 76;
    case '6':
      return 77;
    case '+':
      return 78;
    case '1':
      return 79;
    case '2':
      return 80;
    case '3':
      return 81;
    case '0':
      return 82;
    case '.':
      return 83;
    case '*':
      return 55;
    default:
      throw std::invalid_argument(std::string("no keypad key types ") + c);
  }
}

}  // namespace

KeyEvent Key::Char(char c) {
  if (c < 32 || c > 126)
    throw std::invalid_argument("Key::Char takes a printable character");
  return WithChar(c, MakeCode(c));
}

std::vector<KeyEvent> Key::Text(std::string_view text) {
  std::vector<KeyEvent> keys;
  for (char c : text)
    keys.push_back(Char(c));
  return keys;
}

KeyEvent Key::F(int n) {
  // F1 to F10 run from 59 to 68; F11 and F12 do not follow on but are 87 and 88.
  if (n >= 1 && n <= 10)
    return NoChar(0, 58 + n);
  if (n == 11 || n == 12)
    return NoChar(0, 76 + n);
  throw std::invalid_argument("no function key F" + std::to_string(n));
}

KeyEvent Key::ShiftF(int n) {
  if (n < 1 || n > 10)
    throw std::invalid_argument("no function key Shift+F" + std::to_string(n));
  return NoChar(0, 83 + n);
}

KeyEvent Key::Enter() {
  return WithChar('\r', 28);
}
KeyEvent Key::Esc() {
  return WithChar('\x1b', 1);
}
KeyEvent Key::Backspace() {
  return WithChar('\b', 14);
}
KeyEvent Key::Tab() {
  return WithChar('\t', 15);
}
KeyEvent Key::Space() {
  return Char(' ');
}
KeyEvent Key::KeypadEnter() {
  // Here 224 is the scan code, not the character code as for the grey keys.
  return WithChar('\r', 224);
}

KeyEvent Key::Up() {
  return NoChar(kGrey, 72);
}
KeyEvent Key::Down() {
  return NoChar(kGrey, 80);
}
KeyEvent Key::Left() {
  return NoChar(kGrey, 75);
}
KeyEvent Key::Right() {
  return NoChar(kGrey, 77);
}
KeyEvent Key::Del() {
  return NoChar(kGrey, 83);
}
KeyEvent Key::Ins() {
  return NoChar(kGrey, 82);
}
KeyEvent Key::Home() {
  return NoChar(kGrey, 71);
}
KeyEvent Key::End() {
  return NoChar(kGrey, 79);
}
KeyEvent Key::PgUp() {
  return NoChar(kGrey, 73);
}
KeyEvent Key::PgDn() {
  return NoChar(kGrey, 81);
}

KeyEvent Key::Keypad(char c) {
  return WithChar(c, KeypadScan(c));
}

KeyEvent Key::KeypadNumLockOff(char c) {
  return NoChar(0, KeypadScan(c));
}

KeyEvent Key::Ctrl(char c) {
  // Folds case first, so that 'h' and 'H' give the same event.
  if (c >= 'a' && c <= 'z')
    c = static_cast<char>(c - 'a' + 'A');
  if ((c < 'A' || c > 'Z') && c != '[')
    throw std::invalid_argument(std::string("no Ctrl key for ") + c);
  // The low five bits make the control character: 'H' is 72, giving 8, and '[' is 91, giving 27.
  return WithChar(static_cast<char>(c & 0x1F), Char(c).scanCode);
}

}  // namespace quorvel
