#include "keys/paste_receiver.h"

#include <string_view>
#include <utility>

namespace quorvel {
namespace {

// What a terminal sends after a bracketed paste.
constexpr std::string_view kPasteEnd = "\x1b[201~";
// The Esc key in the kitty keyboard protocol, which no terminal puts into a paste: `CSI 27 u`,
// or `CSI 27 ; m u` with modifiers that leave it Esc (Alt, as on a PC keyboard, and the locks).
constexpr std::string_view kKittyEscStart = "\x1b[27";
constexpr unsigned kEscModifiers = 2 | 64 | 128;
constexpr std::size_t kLongestModifiers = 3;

bool Begins(std::string_view whole, std::string_view part) {
  return whole.substr(0, part.size()) == part;
}

// Whether `text` is (`whole`) or may still become (not `whole`) the kitty protocol's Esc.
bool KittyEsc(std::string_view text, bool whole) {
  if (text.size() <= kKittyEscStart.size())
    return !whole && Begins(kKittyEscStart, text);
  if (!Begins(text, kKittyEscStart))
    return false;
  std::string_view rest = text.substr(kKittyEscStart.size());
  if (rest == "u")
    return whole;
  if (rest.front() != ';')
    return false;
  rest.remove_prefix(1);
  const bool ended = !rest.empty() && rest.back() == 'u';
  if (ended)
    rest.remove_suffix(1);
  if (rest.size() > kLongestModifiers || ended != whole)
    return false;
  unsigned value = 0;
  for (const char digit : rest) {
    if (digit < '0' || digit > '9')
      return false;
    value = value * 10 + static_cast<unsigned>(digit - '0');
  }
  return !whole || (value >= 1 && ((value - 1) & ~kEscModifiers) == 0);
}

}  // namespace

void PasteReceiver::Start(bool dropped) {
  receiving_ = true;
  dropped_ = dropped;
  cut_ = false;
  stalled_ = false;
  givenUp_ = false;
  text_.clear();
  tail_.clear();
  escAfterStall_ = false;
  guarded_ = 0;
}

std::optional<KeyEvent> PasteReceiver::Take(unsigned char byte) {
  if (tail_.empty()) {
    if (byte != static_cast<unsigned char>(kPasteEnd[0])) {
      Keep(static_cast<char>(byte));
      return std::nullopt;
    }
    escAfterStall_ = stalled_;
  }
  tail_.push_back(static_cast<char>(byte));
  if (tail_ == kPasteEnd)
    return End();
  if (stalled_ && KittyEsc(tail_, true)) {
    receiving_ = false;
    givenUp_ = true;
    text_.clear();
    tail_.clear();
    return PasteWaitEvent(PasteWait::kOver);
  }
  if (Begins(kPasteEnd, tail_) || (stalled_ && KittyEsc(tail_, false)))
    return std::nullopt;
  // What looked like the beginning of the end marker was pasted text; the byte that told may
  // begin another.
  const std::string held = std::exchange(tail_, std::string());
  for (std::size_t i = 0; i + 1 < held.size(); ++i)
    Keep(held[i]);
  if (byte == static_cast<unsigned char>(kPasteEnd[0])) {
    tail_.push_back(static_cast<char>(byte));
    escAfterStall_ = stalled_;
  } else {
    Keep(static_cast<char>(byte));
  }
  return std::nullopt;
}

std::optional<KeyEvent> PasteReceiver::End() {
  receiving_ = false;
  tail_.clear();
  std::optional<KeyEvent> event;
  if (!dropped_)
    event = PasteEvent(std::exchange(text_, std::string()), cut_);
  else if (stalled_)
    event = PasteWaitEvent(PasteWait::kOver);
  text_.clear();
  return event;
}

void PasteReceiver::Drop() {
  if (receiving_) {
    dropped_ = true;
    text_.clear();
    // An ESC typed ahead is no Esc key to give the paste up with; it may still begin the end.
    escAfterStall_ = false;
  }
}

std::optional<KeyEvent> PasteReceiver::Stall() {
  if (!receiving_ || stalled_)
    return std::nullopt;
  stalled_ = true;
  return PasteWaitEvent(PasteWait::kStalled);
}

KeyEvent PasteReceiver::GiveUp() {
  receiving_ = false;
  givenUp_ = true;
  text_.clear();
  tail_.clear();
  guarded_ = 1;
  return PasteWaitEvent(PasteWait::kOver);
}

std::string PasteReceiver::Guard(unsigned char byte) {
  if (byte == static_cast<unsigned char>(kPasteEnd[guarded_])) {
    if (++guarded_ == kPasteEnd.size())
      guarded_ = 0;
    return {};
  }
  std::string released(kPasteEnd.substr(1, guarded_ - 1));
  released.push_back(static_cast<char>(byte));
  guarded_ = 0;
  return released;
}

std::string PasteReceiver::EndGuard() {
  std::string released(kPasteEnd.substr(1, guarded_ > 0 ? guarded_ - 1 : 0));
  guarded_ = 0;
  return released;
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
