#include "keys/terminfo_keys.h"

#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "keys/pc_keys.h"
#include "keys/vt_keys.h"

namespace quorvel {
namespace {

using pc_keys::NamedKey;

// The named keys whose capability strings are taken as they are.
constexpr std::pair<const char*, NamedKey> kNamedCapabilities[] = {
    {"kf1", NamedKey::kF1},       {"kf2", NamedKey::kF2},       {"kf3", NamedKey::kF3},
    {"kf4", NamedKey::kF4},       {"kf5", NamedKey::kF5},       {"kf6", NamedKey::kF6},
    {"kf7", NamedKey::kF7},       {"kf8", NamedKey::kF8},       {"kf9", NamedKey::kF9},
    {"kf10", NamedKey::kF10},     {"kf11", NamedKey::kF11},     {"kf12", NamedKey::kF12},
    {"kcuu1", NamedKey::kUp},     {"kcud1", NamedKey::kDown},   {"kcub1", NamedKey::kLeft},
    {"kcuf1", NamedKey::kRight},  {"khome", NamedKey::kHome},   {"kend", NamedKey::kEnd},
    {"kpp", NamedKey::kPageUp},   {"knp", NamedKey::kPageDown}, {"kich1", NamedKey::kInsert},
    {"kdch1", NamedKey::kDelete},
};

// The keypad keys. Their strings are application-keypad ones (ESC O and a letter), which the VT
// dialect reads as the keypad's own keys; any other form is left to the decoder's grammar, because
// what such a string means with Num Lock on or off cannot be told from terminfo.
constexpr const char* kKeypadCapabilities[] = {"ka1", "ka3", "kb2", "kc1", "kc3", "kent"};

// Adds the capability's string with its key, when the terminal has the capability.
void AddIfPresent(const CapabilityLookup& lookup, const char* name, std::optional<KeyEvent> key,
                  std::vector<KeyString>& out) {
  const char* bytes = lookup(name);
  if (bytes == nullptr || *bytes == '\0' || !key)
    return;
  out.push_back({bytes, std::move(key)});
}

}  // namespace

// Named keys first, then Backspace, then the keypad: the order the decoder is handed them in.
std::vector<KeyString> KeysFromCapabilities(const CapabilityLookup& lookup) {
  std::vector<KeyString> keys;
  for (const auto& [name, key] : kNamedCapabilities)
    AddIfPresent(lookup, name, pc_keys::NamedKeyEvent(key, 0), keys);
  AddIfPresent(lookup, "kbs", pc_keys::BackspaceKey(), keys);
  for (const char* name : kKeypadCapabilities) {
    const char* bytes = lookup(name);
    if (bytes == nullptr)
      continue;
    const std::string_view text(bytes);
    if (text.size() == 3 && text.starts_with("\x1bO"))
      AddIfPresent(lookup, name, vt_keys::KeypadKey(static_cast<unsigned char>(text[2])), keys);
  }
  return keys;
}

}  // namespace quorvel
