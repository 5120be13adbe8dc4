#pragma once

#include <chrono>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "console/key_event.h"
#include "keys/escape_grammar.h"
#include "keys/key_string.h"
#include "keys/key_string_table.h"
#include "keys/paste_receiver.h"
#include "keys/terminal_reply.h"

namespace quorvel {

// Turns the bytes a terminal sends into PC keystrokes: the stream of bytes cut into units by the
// escape grammar (or by the key strings of terminfo and the built-in ones), each unit mapped to its
// key, pastes handed to the paste receiver. Pure: bytes and clock readings in, KeyEvents
// out, so the terminal loop and the tests feed it alike. A lone ESC becomes Esc only when it is
// still alone after the Esc timeout; Esc pressed again within the timeout adds no Esc of its own,
// whether it came as ESC ESC (which is Alt+Esc too) or as a second report of a terminal that
// reports every key. An escape sequence it does not know, or a malformed one, is consumed whole
// and never delivered as Esc or as loose characters. A bracketed paste
// (ESC [ 200 ~ ... ESC [ 201 ~) is one paste event, never keys, however long its bytes take; the
// news that it stalled, and that a stalled one is over without a paste, come as events of their
// own. The terminal's answers to the program's queries are consumed and reported apart from the
// keys.
class KeyDecoder {
 public:
  using TimePoint = std::chrono::steady_clock::time_point;

  // The most bytes of one paste that are kept: far more than six fields could hold. The rest of a
  // longer paste is dropped as it arrives, and the paste is marked as cut.
  static constexpr std::size_t kLongestPaste = PasteReceiver::kLongestPaste;
  // A paste whose end marker has not come after this long without a byte is reported stalled. The
  // rest of an end marker that a paste given up may still send is awaited as long.
  static constexpr std::chrono::milliseconds kPasteStall{1000};

  // `known` (the terminal's own key strings, from terminfo) adds to and takes precedence over the
  // built-in key strings.
  explicit KeyDecoder(std::vector<KeyString> known = {},
                      std::chrono::milliseconds escTimeout = std::chrono::milliseconds(50));

  // Decodes bytes that arrived at `now`; complete keys are appended to `out`.
  void Feed(std::string_view bytes, TimePoint now, std::vector<KeyEvent>& out);
  // When bytes are pending that may still become a longer sequence: the time at which Tick must
  // be called if nothing more arrives.
  std::optional<TimePoint> Deadline() const;
  // Settles pending bytes whose deadline has passed.
  void Tick(TimePoint now, std::vector<KeyEvent>& out);
  // Forgets pending bytes (type-ahead being discarded). A paste under way is dropped, and its
  // remaining bytes up to the end marker are swallowed, so that none of them is taken for a key;
  // so is a paste whose start marker is still arriving.
  void Reset();
  // The answers to queries seen since the last call, oldest first.
  std::vector<TerminalReply> TakeReplies();
  // The cell size of the last cell-size answer since the last call.
  std::optional<CellPixels> TakeCellPixels();
  // How many bytes are held for a unit that more bytes may still complete; bounded whatever the
  // terminal sends.
  std::size_t PendingBytes() const { return pending_.size(); }
  // Whether nothing is held: no unfinished unit, no paste under way, nothing after one.
  bool Idle() const {
    return pending_.empty() && skipping_ == Skipping::kNone && !paste_.Receiving() &&
           !paste_.Guarding();
  }

 private:
  // A unit too long to keep whole, being thrown away as its bytes arrive.
  enum class Skipping {
    kNone,
    kControlSequence,  // parameters of an overlong CSI, up to its final byte
    kString,           // an OSC, DCS, APC, PM or SOS string, up to BEL or ST
    kStringEscape,     // an ESC inside such a string: ST if a backslash follows
  };

  // Takes one byte, past any unit being skipped, and decodes whatever it completes.
  void Accept(unsigned char byte, std::vector<KeyEvent>& out);
  // Takes one byte outside a paste and what may still follow one.
  void AcceptKeyByte(unsigned char byte, std::vector<KeyEvent>& out);
  // Decodes the complete units at the front of the pending bytes; `settle` decides the rest.
  void DecodePending(bool settle, std::vector<KeyEvent>& out);
  // Lets the unit being skipped take `byte`; false once the byte belongs to what follows it.
  bool Skip(unsigned char byte);
  // Takes one byte of a paste; at its end marker, delivers the paste.
  void Paste(unsigned char byte, std::vector<KeyEvent>& out);
  // Appends a decoded event to `out`, but an Esc that comes within the Esc timeout of the Esc
  // before it, with nothing else between them.
  void Deliver(KeyEvent key, std::vector<KeyEvent>& out);

  KeyStringTable keyStrings_;  // terminfo strings first, so they win over the built-in ones
  std::chrono::milliseconds escTimeout_;
  std::string pending_;        // the beginning of a unit that more bytes may still complete
  std::size_t discarded_ = 0;  // how many of those bytes came as type-ahead that was discarded
  Skipping skipping_ = Skipping::kNone;
  TimePoint lastByteAt_{};  // the Esc timeout runs from the last byte received
  bool escRun_ = false;     // the last event was Esc, and no pause of the Esc timeout came since
  std::vector<TerminalReply> replies_;
  std::optional<CellPixels> cellPixels_;
  PasteReceiver paste_;
};

}  // namespace quorvel
