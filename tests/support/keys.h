#pragma once

#include <string_view>
#include <vector>

#include "console/key_event.h"

namespace quorvel {

// Keystrokes as a US PC keyboard reports them, named so that a test script reads like the keys
// a user presses.
struct Key {
  // A key of the main keyboard that types c (Shift included where c needs it): the character with
  // its make code, e.g. '5' is 53 with scan code 6.
  static KeyEvent Char(char c);
  // Char for each character of text, in order.
  static std::vector<KeyEvent> Text(std::string_view text);

  // Function key n (1 to 12): no character.
  static KeyEvent F(int n);
  // Shift with function key n (1 to 10): codes of their own that no caller tests (Shift+F2 is 85).
  static KeyEvent ShiftF(int n);

  static KeyEvent Enter();
  static KeyEvent Esc();
  static KeyEvent Backspace();
  static KeyEvent Tab();
  static KeyEvent Space();
  // The keypad's Enter of a 101/102-key keyboard: the character of Enter, a scan code of its own.
  static KeyEvent KeypadEnter();

  // The separate grey cursor and editing keys: character code 224.
  static KeyEvent Up();
  static KeyEvent Down();
  static KeyEvent Left();
  static KeyEvent Right();
  static KeyEvent Del();
  static KeyEvent Ins();
  static KeyEvent Home();
  static KeyEvent End();
  static KeyEvent PgUp();
  static KeyEvent PgDn();

  // A keypad key with Num Lock on: the digit, point, '-', '+' or '*' with the keypad's scan code,
  // e.g. '8' is 56 with scan code 72 (Up's), '.' is 46 with 83 (Del's).
  static KeyEvent Keypad(char c);
  // The same keypad key with Num Lock off: no character, only the keypad's scan code, so keypad 8
  // is Up and the keypad point is Del.
  static KeyEvent KeypadNumLockOff(char c);

  // Ctrl with a letter or '[': the control character with the key's own scan code, e.g. Ctrl+H is
  // 8 with scan code 35 (not Backspace's 14), Ctrl+M is 13/50, Ctrl+[ is 27/26.
  static KeyEvent Ctrl(char c);
};

}  // namespace quorvel
