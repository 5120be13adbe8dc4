#pragma once

#include <optional>
#include <string>

namespace quorvel {

// Text the user pasted, delivered whole in one event so that it is never taken for keys.
struct Paste {
  std::string text;  // the pasted bytes, at most the decoder's bound
  bool cut = false;  // true when the paste was longer than the bound and its rest was dropped
};

// What a keyboard reports of a paste whose end has not come, between its keys.
enum class PasteWait {
  kNone,
  kStalled,  // no byte of it has come for a while: it may be given up with Esc
  kOver,     // a stalled paste ended without a paste to deliver: given up, or dropped
};

// One keystroke as the PC keyboard reports it, one paste, or news of a paste under way.
struct KeyEvent {
  std::string keyText;  // exactly one character; character 0 for keys that produce none
  int asciiCode = 0;    // the character code; 0 for function keys, 224 for the grey cursor keys
  int scanCode = 0;     // the key's make code (scan code set 1)
  // Set for a paste, which carries character 0 and codes 0: no key at all.
  std::optional<Paste> paste = std::nullopt;
  // Set for news of a paste under way, which carries character 0 and codes 0: no key at all.
  PasteWait pasteWait = PasteWait::kNone;
};

// Scan codes that callers test.
namespace scan {
inline constexpr int kEsc = 1;
inline constexpr int kBackspace = 14;
inline constexpr int kEnter = 28;
inline constexpr int kF2 = 60;
inline constexpr int kF3 = 61;
inline constexpr int kF5 = 63;
inline constexpr int kF6 = 64;
inline constexpr int kF7 = 65;
inline constexpr int kF10 = 68;
inline constexpr int kUp = 72;
inline constexpr int kLeft = 75;
inline constexpr int kRight = 77;
inline constexpr int kDown = 80;
inline constexpr int kDel = 83;
}  // namespace scan

// A keystroke that produces character c.
KeyEvent CharacterKeyEvent(unsigned char c, int scanCode);
// A keystroke that produces no character.
KeyEvent NoCharacterKeyEvent(int asciiCode, int scanCode);
// A paste of text.
KeyEvent PasteEvent(std::string text, bool cut = false);
// News of a paste under way.
KeyEvent PasteWaitEvent(PasteWait wait);

}  // namespace quorvel
