#include "console/key_event.h"

#include <array>
#include <stdexcept>
#include <string>
#include <utility>

namespace quorvel {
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

}  // namespace

KeyEvent CharacterKeyEvent(unsigned char c, int scanCode) {
  return KeyEvent{std::string(1, static_cast<char>(c)), c, scanCode};
}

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

int UsMakeCode(unsigned char character) {
  if (character < 32 || character > 126) {
    throw std::out_of_range("no printable character: " + std::to_string(character));
  }
  return kPrintableScan[character - 32u];
}

}  // namespace quorvel
