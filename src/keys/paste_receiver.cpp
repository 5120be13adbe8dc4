#include "keys/paste_receiver.h"

#include <cstddef>
#include <optional>
#include <string_view>
#include <utility>

#include "keys/kitty_keys.h"

namespace quorvel {
namespace {

// What a terminal sends after a bracketed paste.
constexpr std::string_view kPasteEnd = "\x1b[201~";
// The start of a report of the kitty keyboard protocol, ESC [ parameters u, which no terminal puts
// into a paste.
constexpr std::string_view kReportStart = "\x1b[";
// Longer than the parameters of Esc with modifiers and event type: pasted text.
constexpr std::size_t kLongestReportParameters = 16;

bool Begins(std::string_view whole, std::string_view part) {
  return whole.substr(0, part.size()) == part;
}

// Whether `tail` may still become a report: its start, then parameter characters only.
bool MayBecomeReport(std::string_view tail) {
  if (tail.size() <= kReportStart.size())
    return Begins(kReportStart, tail);
  const std::string_view parameters = tail.substr(kReportStart.size());
  return Begins(tail, kReportStart) && parameters.size() <= kLongestReportParameters &&
         parameters.find_first_not_of("0123456789;:") == std::string_view::npos;
}

// Whether `tail` is a report of the Esc key, read as every other key report is read: Alt+Esc
// and the lock modifiers leave it Esc.
bool IsEscReport(std::string_view tail) {
  if (tail.empty() || tail.back() != 'u')
    return false;
  tail.remove_suffix(1);
  if (tail.size() <= kReportStart.size() || !MayBecomeReport(tail))
    return false;
  const std::optional<KeyEvent> key = kitty_keys::ReportedKey(tail.substr(kReportStart.size()));
  return key && key->scanCode == scan::kEsc;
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
  if (stalled_ && IsEscReport(tail_)) {
    receiving_ = false;
    givenUp_ = true;
    text_.clear();
    tail_.clear();
    return PasteWaitEvent(PasteWait::kOver);
  }
  if (Begins(kPasteEnd, tail_) || (stalled_ && MayBecomeReport(tail_)))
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
