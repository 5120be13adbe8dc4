#include "terminal/terminal_modes.h"

#include <string_view>

namespace quorvel {
namespace {

// Asks whether the terminal implements the kitty keyboard protocol, then for the size of its
// character cell in pixels (for the shape of the sketch), then for the primary device attributes,
// which every terminal answers: an answer to the last without one to the first means the
// protocol is not there. No answer is waited for.
constexpr std::string_view kQueries = "\x1b[?u\x1b[16t\x1b[c";
constexpr std::string_view kPasteOn = "\x1b[?2004h";
constexpr std::string_view kPasteOff = "\x1b[?2004l";
// The kitty keyboard protocol's "disambiguate escape codes", pushed on the terminal's stack of
// keyboard modes and popped again, so the mode the shell had comes back.
constexpr std::string_view kPushDisambiguate = "\x1b[>1u";
constexpr std::string_view kPopKeyboardMode = "\x1b[<u";

// What undoes the program's own modes: the keyboard mode first, as the screen it belongs to is
// still shown, then bracketed paste.
std::string LeaveModesBytes(bool keyboardProtocol) {
  return std::string(keyboardProtocol ? kPopKeyboardMode : "") + std::string(kPasteOff);
}

}  // namespace

// Bracketed paste goes on with the queries; the keyboard mode waits for its answer.
std::string TerminalModes::Start() {
  started_ = true;
  entered_ = true;
  return std::string(kPasteOn) + std::string(kQueries);
}

std::string TerminalModes::Enter() {
  if (entered_)
    return {};
  entered_ = true;
  return std::string(kPasteOn) + std::string(keyboardProtocol_ ? kPushDisambiguate : "");
}

std::string TerminalModes::Leave() {
  if (!entered_)
    return {};
  entered_ = false;
  return LeaveModesBytes(keyboardProtocol_);
}

std::string TerminalModes::Resume() {
  return strings_.keypadTransmit + Enter();
}

// An answer to the keyboard-protocol query turns the protocol on; one that comes after the device
// attributes answers no query of ours.
std::string TerminalModes::Answer(TerminalReply reply) {
  if (reply == TerminalReply::kCellSize)
    return {};  // the cell's shape, which sets no mode
  if (reply == TerminalReply::kDeviceAttributes) {
    attributesSeen_ = true;
    return {};
  }
  if (attributesSeen_ || keyboardProtocol_)
    return {};
  keyboardProtocol_ = true;
  return entered_ ? std::string(kPushDisambiguate) : std::string();
}

std::string TerminalModes::CrashReset() const {
  return LeaveModesBytes(keyboardProtocol_ && entered_) + strings_.keypadLocal +
         strings_.cursorNormal + strings_.exitScreen;
}

}  // namespace quorvel
