#pragma once

#include <optional>
#include <string_view>

namespace quorvel {

// A terminal's answer to one of the queries the program sends at start-up, for the terminal's
// modes to act on.
enum class TerminalReply {
  kKeyboardFlags,     // ESC [ ? flags u: the terminal implements the kitty keyboard protocol
  kDeviceAttributes,  // ESC [ ? ... c: the primary device attributes
  kCellSize,          // ESC [ 6 ; height ; width t: a character cell's size in pixels
};

// A character cell's size in pixels, as a terminal answers the cell-size query.
struct CellPixels {
  int width = 0;
  int height = 0;
  bool operator==(const CellPixels&) const = default;
};

// The answer that a control sequence with these parameters and final byte is, if it is one of
// the answers the program asks for.
std::optional<TerminalReply> ReplyOf(std::string_view parameters, unsigned char final);

// The numbers of a cell-size answer, "6;height;width" before its final "t"; nullopt for any other
// sequence. A number past any screen's is no answer either.
std::optional<CellPixels> CellSizeOf(std::string_view parameters, unsigned char final);

}  // namespace quorvel
