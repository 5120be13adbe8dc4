#pragma once

#include <optional>
#include <string>
#include <vector>

#include "console/key_event.h"
#include "keys/key_string.h"

// The PC keystroke that each terminal key stands for: the US-layout make codes of the character
// keys, the codes of the keys that produce no character (with Shift, Ctrl and Alt), and the few
// key strings that the escape-sequence grammar cannot delimit by itself.
namespace quorvel::key_table {

// Keys that produce no character, as the terminal names them.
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

// Modifier bits, numbered as xterm's modifier parameter less one; Meta counts as Alt.
inline constexpr unsigned kShift = 1;
inline constexpr unsigned kAlt = 2;
inline constexpr unsigned kCtrl = 4;

// A named key together with the modifiers a key string implies.
struct ModifiedKey {
  NamedKey key;
  unsigned modifiers = 0;
};

KeyEvent EscKey();
KeyEvent EnterKey();
KeyEvent BackspaceKey();
KeyEvent ShiftTabKey();

// A printable ASCII character (32..126) typed on the main keyboard, with its key's make code.
KeyEvent CharacterKey(unsigned char character);

// A control byte (0..31 or 127, ESC excepted) as the keystroke that sends it; nullopt for ESC.
std::optional<KeyEvent> ControlKey(unsigned char byte);

// Alt with the key that sends `byte`; nullopt where the PC code would be one the program acts on.
std::optional<KeyEvent> AltCharacterKey(unsigned char byte);

// A keypad key in application-keypad form (the byte after ESC O), as with Num Lock on.
std::optional<KeyEvent> KeypadKey(unsigned char final);

// A named key with modifiers; nullopt where the PC has no code of its own for the combination.
std::optional<KeyEvent> NamedKeyEvent(NamedKey key, unsigned modifiers);

// The key of a VT-style numbered key string, ESC [ number ~.
std::optional<ModifiedKey> NumberedKey(int number);

// Modifier bits of the kitty keyboard protocol beyond Shift, Alt and Ctrl (same values as above),
// and its lock bits, which say nothing about the key pressed.
inline constexpr unsigned kKittyOtherModifiers = 8 | 16 | 32;  // Super, Hyper, Meta
inline constexpr unsigned kKittyLocks = 64 | 128;              // Caps Lock, Num Lock

// A key as the kitty keyboard protocol reports it in ESC [ code ; modifiers u: a Unicode code
// point or one of its private-use key numbers. Only the combinations the PC keyboard gives a
// meaning the program knows are delivered; Alt with a key and other modified keys are nullopt.
std::optional<KeyEvent> KittyKey(int code, unsigned modifiers);

// Key strings that lie outside the CSI grammar: the Linux console's ESC [ [ A..E and rxvt's
// Shift forms ending in '$'.
std::vector<KeyString> BuiltInKeyStrings();

}  // namespace quorvel::key_table
