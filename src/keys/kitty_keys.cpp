#include "keys/kitty_keys.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstddef>
#include <string_view>
#include <system_error>

#include "keys/pc_keys.h"

namespace quorvel::kitty_keys {
namespace {

using pc_keys::kAlt;
using pc_keys::kCtrl;
using pc_keys::kShift;
using pc_keys::NamedKey;

// The lock bits of a report's modifiers (Caps Lock, Num Lock), which say nothing about the key
// pressed.
constexpr unsigned kLocks = 64 | 128;

// A number of a report: a field, or its first sub-field where ':' parts follow; an empty one
// takes the default. nullopt when it is no number.
std::optional<int> ReportNumber(std::string_view field, int fallback) {
  field = field.substr(0, field.find(':'));
  if (field.empty())
    return fallback;
  int value = 0;
  auto [next, error] = std::from_chars(field.data(), field.data() + field.size(), value);
  if (error != std::errc{} || next != field.data() + field.size())
    return std::nullopt;
  return value;
}

}  // namespace

std::optional<KeyEvent> ReportedKey(std::string_view parameters) {
  const std::size_t codeEnd = std::min(parameters.find(';'), parameters.size());
  std::string_view rest = parameters.substr(std::min(codeEnd + 1, parameters.size()));
  rest = rest.substr(0, rest.find(';'));
  const auto code = ReportNumber(parameters.substr(0, codeEnd), -1);
  const auto modifiers = ReportNumber(rest, 1);
  const std::size_t colon = rest.find(':');
  const auto event = colon == std::string_view::npos ? std::optional<int>(1)
                                                     : ReportNumber(rest.substr(colon + 1), 1);
  if (!code || !modifiers || !event || *modifiers < 1 || *event == 3)
    return std::nullopt;
  return KittyKey(*code, static_cast<unsigned>(*modifiers - 1));
}

std::optional<KeyEvent> KittyKey(int code, unsigned modifiers) {
  // The keypad's text keys, from KP_0 on, by what they type with Num Lock on.
  constexpr std::string_view kKeypadText = "0123456789./*-+\r=,";
  constexpr int kKeypadFirst = 57399;
  // KP_LEFT to KP_BEGIN: with Num Lock off the keypad's own codes and no character.
  constexpr std::array<NamedKey, 11> kKeypadMoves = {
      NamedKey::kLeft,   NamedKey::kRight,    NamedKey::kUp,   NamedKey::kDown,
      NamedKey::kPageUp, NamedKey::kPageDown, NamedKey::kHome, NamedKey::kEnd,
      NamedKey::kInsert, NamedKey::kDelete,   NamedKey::kBegin};
  constexpr int kKeypadMovesFirst = 57417;
  modifiers &= ~kLocks;
  if (modifiers == kCtrl) {
    // Ctrl with a letter is its control character with the letter's own scan code, so that
    // Ctrl+H, Ctrl+M and Ctrl+I are not Backspace, Enter and Tab.
    if (code < 0 || code > 127)
      return std::nullopt;
    return pc_keys::CtrlKey(static_cast<unsigned char>(code));
  }
  if (modifiers == kShift && code == '\t')
    return pc_keys::ShiftTabKey();
  if (modifiers == kAlt && code == 27)  // Alt+Esc, which the PC reads as Esc
    return pc_keys::EscKey();
  if (modifiers != 0)
    return std::nullopt;
  switch (code) {
    case 27:
      return pc_keys::EscKey();
    case 13:
      return pc_keys::EnterKey();
    case 9:
      return pc_keys::TabKey();
    case 127:
      return pc_keys::BackspaceKey();
    default:
      break;
  }
  if (code >= 32 && code <= 126)
    return pc_keys::CharacterKey(static_cast<unsigned char>(code));
  if (code >= kKeypadFirst && code < kKeypadFirst + static_cast<int>(kKeypadText.size()))
    return pc_keys::KeypadKey(kKeypadText[code - kKeypadFirst]);
  if (code >= kKeypadMovesFirst && code < kKeypadMovesFirst + static_cast<int>(kKeypadMoves.size()))
    return pc_keys::KeypadMoveKey(kKeypadMoves[code - kKeypadMovesFirst]);
  return std::nullopt;
}

}  // namespace quorvel::kitty_keys
