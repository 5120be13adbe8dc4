/*
 * Builds the events a keyboard delivers. Paste and wait events start from the no-character event,
 * with zero codes, and then set their own field.
 */
#include "console/key_event.h"

#include <string>
#include <utility>

namespace quorvel {

KeyEvent CharacterKeyEvent(unsigned char c, int scanCode) {
  return KeyEvent{std::string(1, static_cast<char>(c)), c, scanCode};
}

// The text is one NUL character, not empty.
KeyEvent NoCharacterKeyEvent(int asciiCode, int scanCode) {
  return KeyEvent{std::string(1, '\0'), asciiCode, scanCode};
}

KeyEvent PasteEvent(std::string text, bool cut) {
  KeyEvent event = NoCharacterKeyEvent(0, 0);
  event.paste = Paste{std::move(text), cut};
  return event;
}

KeyEvent PasteWaitEvent(PasteWait wait) {
  KeyEvent event = NoCharacterKeyEvent(0, 0);
  event.pasteWait = wait;
  return event;
}

}  // namespace quorvel
