#pragma once

#include <optional>

#include "console/key_event.h"

// The keystrokes of the PC keyboard, with the codes the PC reports for them: the US-layout make
// codes of the character keys, the codes of the keys that produce no character (with Shift, Ctrl
// and Alt) and those of the keypad. What a terminal sends for them is the dialects' to say.
namespace quorvel::pc_keys {

// Keys that produce no character.
enum class NamedKey {
  kF1,
  kF2,
  kF3,
  kF4,
  kF5,
  kF6,
  kF7,
  kF8,
  kF9,
  kF10,
  kF11,
  kF12,
  kUp,
  kDown,
  kLeft,
  kRight,
  kHome,
  kEnd,
  kPageUp,
  kPageDown,
  kInsert,
  kDelete,
  kBegin,  // keypad 5 with Num Lock off
};

// Modifier bits, numbered as xterm's modifier parameter less one (as the kitty keyboard protocol
// numbers them too); Meta counts as Alt.
inline constexpr unsigned kShift = 1;
inline constexpr unsigned kAlt = 2;
inline constexpr unsigned kCtrl = 4;

KeyEvent EscKey();
KeyEvent EnterKey();
KeyEvent BackspaceKey();
KeyEvent TabKey();
KeyEvent ShiftTabKey();

// A printable ASCII character (32..126) typed on the main keyboard, with its key's make code.
KeyEvent CharacterKey(unsigned char character);

// Ctrl with the key that types `key`: a small letter, '[', '\', ']', '2', '6' or '-'. Its control
// character with that key's own code (Ctrl+2 has none); nullopt for any other key.
std::optional<KeyEvent> CtrlKey(unsigned char key);

// A control byte (0..31 or 127, ESC excepted) as the keystroke that sends it; nullopt for ESC.
std::optional<KeyEvent> ControlKey(unsigned char byte);

// Alt with the key that sends `byte`; nullopt where the PC code would be one the program acts on.
std::optional<KeyEvent> AltCharacterKey(unsigned char byte);

// A named key with modifiers; nullopt where the PC has no code of its own for the combination.
std::optional<KeyEvent> NamedKeyEvent(NamedKey key, unsigned modifiers);

// A keypad key with Num Lock on, by what it types: a digit, '.', '+', '-', '*', '/', ',' or '='
// with the keypad's code, or '\r' for keypad Enter; nullopt for anything else.
std::optional<KeyEvent> KeypadKey(char typed);

// The make code (scan code set 1, US layout) of the key that types a printable character
// (32 to 126); a shifted character carries the code of its key.
int UsMakeCode(unsigned char character);

// A keypad key with Num Lock off (an arrow, Home, End, PgUp, PgDn, Ins, Del or Begin): no
// character, the keypad's own code.
KeyEvent KeypadMoveKey(NamedKey key);

}  // namespace quorvel::pc_keys
