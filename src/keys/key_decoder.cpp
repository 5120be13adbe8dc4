#include "keys/key_decoder.h"

#include <algorithm>
#include <cstddef>
#include <utility>

#include "keys/kitty_keys.h"
#include "keys/pc_keys.h"
#include "keys/vt_keys.h"

namespace quorvel {
namespace {

using escape_grammar::kBel;
using escape_grammar::kEsc;
using escape_grammar::Unit;

// What the bytes at the front of the pending buffer amount to, and the key they are.
struct Decoded {
  Unit::Status status = Unit::Status::kNeedMore;
  std::size_t length = 0;
  std::optional<KeyEvent> key;
  std::optional<TerminalReply> reply;
  CellPixels cellPixels;  // of a kCellSize reply
};

// The PC keystroke a complete unit stands for: a character, a control byte, Alt with a
// character, or the key an escape sequence names in one of the terminals' dialects. nullopt
// where it is no key the PC has a code for.
std::optional<KeyEvent> KeyOf(const Unit& unit) {
  switch (unit.kind) {
    case Unit::Kind::kNone:
      return std::nullopt;
    case Unit::Kind::kCharacter:
      return pc_keys::CharacterKey(unit.byte);
    case Unit::Kind::kControl:
      return pc_keys::ControlKey(unit.byte);
    case Unit::Kind::kAltCharacter:
      return pc_keys::AltCharacterKey(unit.byte);
    case Unit::Kind::kEsc:
      return pc_keys::EscKey();
    case Unit::Kind::kControlSequence:
      if (unit.byte == 'u' && unit.intermediates.empty()) {
        // The kitty protocol sends Alt as a modifier of the report, never as an ESC before it.
        if (unit.escPrefix)
          return std::nullopt;
        return kitty_keys::ReportedKey(unit.parameters);
      }
      return vt_keys::ControlSequenceKey(unit.parameters, unit.intermediates, unit.byte,
                                         unit.escPrefix);
    case Unit::Kind::kSs3:
      return vt_keys::Ss3Key(unit.parameters, unit.byte, unit.escPrefix);
  }
  return std::nullopt;
}

// The unit at the front of `bytes`: a key string of the table if one fits, else the grammar's.
// `settle` means the timeout has fired and nothing more belongs to these bytes.
Decoded Step(const KeyStringTable& table, std::string_view bytes, bool settle) {
  if (!settle && table.ExtendsBeyond(bytes))
    return Decoded{};
  if (auto match = table.LongestMatch(bytes))
    return Decoded{Unit::Status::kDone, match->length, match->key, std::nullopt, {}};
  const Unit unit = escape_grammar::Parse(bytes);
  if (!settle || unit.status == Unit::Status::kDone)
    return Decoded{unit.status, unit.length, KeyOf(unit), unit.reply, unit.cellPixels};
  // Still alone when the time is up, an ESC is the Esc key, and so are two: Alt+Esc, which the
  // PC reads as Esc, or Esc pressed twice. Anything else unfinished is no key.
  if (bytes == "\x1b" || bytes == "\x1b\x1b")
    return Decoded{Unit::Status::kDone, bytes.size(), pc_keys::EscKey(), std::nullopt, {}};
  return Decoded{Unit::Status::kDone, bytes.size(), std::nullopt, std::nullopt, {}};
}

// Whether a terminfo string can stand for a key without taking Esc or a character away.
bool Usable(std::string_view bytes) {
  if (bytes.size() != 1)
    return !bytes.empty();
  const auto only = static_cast<unsigned char>(bytes[0]);
  return only != kEsc && (only < 0x20 || only > 0x7e);
}

}  // namespace

KeyDecoder::KeyDecoder(std::vector<KeyString> known, std::chrono::milliseconds escTimeout)
    : escTimeout_(std::max(escTimeout, std::chrono::milliseconds(0))) {
  for (KeyString& keyString : known) {
    if (Usable(keyString.bytes))
      keyStrings_.Add(std::move(keyString));
  }
  for (KeyString& keyString : vt_keys::BuiltInKeyStrings())
    keyStrings_.Add(std::move(keyString));
}

void KeyDecoder::Feed(std::string_view bytes, TimePoint now, std::vector<KeyEvent>& out) {
  // Bytes that have waited out their time belong to nothing that arrives now.
  Tick(now, out);
  if (now - lastByteAt_ >= escTimeout_)
    escRun_ = false;
  for (char byte : bytes) {
    lastByteAt_ = now;
    Accept(static_cast<unsigned char>(byte), out);
  }
}

std::optional<KeyDecoder::TimePoint> KeyDecoder::Deadline() const {
  if (paste_.Receiving()) {
    if (!paste_.Stalled())
      return lastByteAt_ + kPasteStall;
    if (paste_.HoldsLoneEsc())
      return lastByteAt_ + escTimeout_;
    return std::nullopt;
  }
  if (paste_.Guarding())
    return lastByteAt_ + kPasteStall;
  if (skipping_ != Skipping::kNone)
    return lastByteAt_ + escTimeout_;
  if (pending_.empty() || escape_grammar::MayBecomePasteStart(pending_))
    return std::nullopt;
  return lastByteAt_ + escTimeout_;
}

void KeyDecoder::Tick(TimePoint now, std::vector<KeyEvent>& out) {
  std::optional<TimePoint> deadline = Deadline();
  if (!deadline || now < *deadline)
    return;
  if (paste_.Receiving()) {
    if (std::optional<KeyEvent> stalled = paste_.Stall())
      Deliver(std::move(*stalled), out);
    else
      Deliver(paste_.GiveUp(), out);  // the Esc key, pressed because its end was lost
    return;
  }
  if (paste_.Guarding()) {
    // Not the rest of an end marker after all: keys.
    for (char released : paste_.EndGuard())
      AcceptKeyByte(static_cast<unsigned char>(released), out);
    return;
  }
  // A control string that has gone silent is abandoned rather than left to swallow later keys.
  skipping_ = Skipping::kNone;
  DecodePending(true, out);
}

void KeyDecoder::Reset() {
  skipping_ = Skipping::kNone;
  // The beginning of a start marker stays, so that the paste it opens is still received whole,
  // and dropped.
  if (escape_grammar::MayBecomePasteStart(pending_)) {
    discarded_ = pending_.size();
  } else {
    pending_.clear();
    discarded_ = 0;
  }
  paste_.Drop();
  escRun_ = false;
}

std::vector<TerminalReply> KeyDecoder::TakeReplies() {
  return std::exchange(replies_, {});
}

std::optional<CellPixels> KeyDecoder::TakeCellPixels() {
  return std::exchange(cellPixels_, std::nullopt);
}

void KeyDecoder::Accept(unsigned char byte, std::vector<KeyEvent>& out) {
  if (paste_.Receiving()) {
    Paste(byte, out);
    return;
  }
  if (paste_.Guarding()) {
    for (char released : paste_.Guard(byte))
      Accept(static_cast<unsigned char>(released), out);
    return;
  }
  AcceptKeyByte(byte, out);
}

void KeyDecoder::AcceptKeyByte(unsigned char byte, std::vector<KeyEvent>& out) {
  if (Skip(byte))
    return;
  pending_.push_back(static_cast<char>(byte));
  DecodePending(false, out);
}

void KeyDecoder::DecodePending(bool settle, std::vector<KeyEvent>& out) {
  while (!pending_.empty()) {
    const Decoded unit = Step(keyStrings_, pending_, settle);
    if (unit.status == Unit::Status::kNeedMore)
      return;
    // A unit begun in discarded type-ahead is no key either.
    const bool discarded = discarded_ > 0;
    discarded_ -= std::min(discarded_, unit.length);
    if (unit.key && !discarded)
      Deliver(*unit.key, out);
    if (unit.reply) {
      replies_.push_back(*unit.reply);
      if (*unit.reply == TerminalReply::kCellSize)
        cellPixels_ = unit.cellPixels;
    }
    pending_.erase(0, unit.length);
    if (unit.status == Unit::Status::kDone)
      continue;
    if (unit.status == Unit::Status::kStartPaste) {
      paste_.Start(discarded);
      // Bytes already here after the marker are pasted text like those still to come.
      std::string rest = std::exchange(pending_, std::string());
      for (std::size_t i = 0; i < rest.size(); ++i) {
        if (!paste_.Receiving()) {
          pending_.append(rest, i);
          break;
        }
        Paste(static_cast<unsigned char>(rest[i]), out);
      }
      continue;
    }
    skipping_ =
        unit.status == Unit::Status::kSkipString ? Skipping::kString : Skipping::kControlSequence;
    // Bytes already here after the opening pass through the skip like those still to come.
    std::string rest = std::exchange(pending_, std::string());
    for (char byte : rest) {
      if (!Skip(static_cast<unsigned char>(byte)))
        pending_.push_back(byte);
    }
  }
}

void KeyDecoder::Paste(unsigned char byte, std::vector<KeyEvent>& out) {
  if (std::optional<KeyEvent> paste = paste_.Take(byte))
    Deliver(std::move(*paste), out);
}

// Terminals that report every key press apart (the kitty protocol) send Esc pressed twice as two
// reports, which must act as the one Esc that the others' ESC ESC is.
void KeyDecoder::Deliver(KeyEvent key, std::vector<KeyEvent>& out) {
  const bool esc =
      key.pasteWait == PasteWait::kOver
          ? paste_.GivenUp()
          : !key.paste && key.pasteWait == PasteWait::kNone && key.scanCode == scan::kEsc;
  if (esc && escRun_)
    return;
  escRun_ = esc;
  out.push_back(std::move(key));
}

bool KeyDecoder::Skip(unsigned char byte) {
  switch (skipping_) {
    case Skipping::kNone:
      return false;
    case Skipping::kControlSequence:
      if (escape_grammar::IsParameter(byte) || escape_grammar::IsIntermediate(byte))
        return true;
      skipping_ = Skipping::kNone;
      return escape_grammar::IsFinal(
          byte);  // the final byte ends the sequence; any other begins the next unit
    case Skipping::kString:
      if (byte == kBel)
        skipping_ = Skipping::kNone;
      else if (byte == kEsc)
        skipping_ = Skipping::kStringEscape;
      return true;
    case Skipping::kStringEscape:
      skipping_ = Skipping::kNone;
      if (byte == '\\')
        return true;
      // An ESC that is not part of ST breaks the string off and begins the next unit.
      pending_.push_back(static_cast<char>(kEsc));
      return false;
  }
  return false;
}

}  // namespace quorvel
