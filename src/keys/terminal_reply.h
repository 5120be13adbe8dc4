#pragma once

#include <optional>
#include <string_view>

namespace quorvel {

// A terminal's answer to one of the queries the program sends at start-up, for the terminal's
// modes to act on.
enum class TerminalReply {
  kKeyboardFlags,     // ESC [ ? flags u: the terminal implements the kitty keyboard protocol
  kDeviceAttributes,  // ESC [ ? ... c: the primary device attributes
};

// The answer that a control sequence with these parameters and final byte is, if it is one of
// the answers the program asks for.
std::optional<TerminalReply> ReplyOf(std::string_view parameters, unsigned char final);

}  // namespace quorvel
