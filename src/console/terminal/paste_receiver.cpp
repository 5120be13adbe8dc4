/*
 * Finds the end of a bracketed paste by matching its marker one byte per call, so the marker may
 * arrive split anywhere. Start resets the state that Take relies on, and Take passes text through
 * Keep, which applies the drop and the size limit.
 */
#include "console/terminal/paste_receiver.h"

#include <string_view>
#include <utility>

namespace quorvel {
namespace {

// What a terminal sends after a bracketed paste.
constexpr std::string_view kPasteEnd = "\x1b[201~";

}  // namespace

void PasteReceiver::Start() {
  receiving_ = true;
  dropped_ = false;
  cut_ = false;
  text_.clear();
  endMatched_ = 0;
}

std::optional<KeyEvent> PasteReceiver::Take(unsigned char byte) {
  if (byte == static_cast<unsigned char>(kPasteEnd[endMatched_])) {
    if (++endMatched_ < kPasteEnd.size())
      return std::nullopt;
    receiving_ = false;
    endMatched_ = 0;
    std::optional<KeyEvent> paste;
    if (!dropped_)
      paste = PasteEvent(std::exchange(text_, std::string()), cut_);
    text_.clear();
    return paste;
  }
  // What looked like the start of the end marker was pasted text.
  for (std::size_t i = 0; i < endMatched_; ++i)
    Keep(kPasteEnd[i]);
  endMatched_ = 0;
  // ESC stands only at the front of the marker, so a failed match can restart only here: after ESC
  // ESC, the first is kept as text and the second counts as one matched byte.
  if (byte == static_cast<unsigned char>(kPasteEnd[0]))
    endMatched_ = 1;
  else
    Keep(static_cast<char>(byte));
  return std::nullopt;
}

void PasteReceiver::Drop() {
  if (receiving_) {
    dropped_ = true;
    text_.clear();
  }
}

void PasteReceiver::Abandon() {
  receiving_ = false;
  text_.clear();
}

void PasteReceiver::Keep(char byte) {
  if (dropped_)
    return;
  if (text_.size() < kLongestPaste)
    text_.push_back(byte);
  else
    cut_ = true;
}

}  // namespace quorvel
