#pragma once

#include <cstddef>
#include <optional>
#include <string>

#include "console/key_event.h"

namespace quorvel {

// Receives the text of a bracketed paste after its start marker, byte by byte, up to the end
// marker (ESC [ 201 ~), however long that takes: every byte up to it belongs to the paste, so
// none can act as a key, and an end marker cut anywhere, even by a long stall, is still one. The
// text is kept up to a bound; the rest is dropped and the paste is marked as cut.
//
// A paste that has stalled can be given up with the Esc key. A terminal sends a paste before any
// key pressed after it, so an Esc that comes once the paste has stalled means that its end was
// lost: the kitty protocol's Esc report at once, a lone ESC once the Esc timeout has passed
// without more.
class PasteReceiver {
 public:
  // The most bytes of one paste that are kept: far more than six fields could hold.
  static constexpr std::size_t kLongestPaste = 1024;

  // Whether a paste is under way: its start marker came and its end marker has not.
  bool Receiving() const { return receiving_; }
  // A start marker came. `dropped`: it began in type-ahead being discarded, so nothing of it is
  // delivered, though its bytes are still taken.
  void Start(bool dropped = false);
  // Takes one byte of the paste. At the end marker the paste is over: its event is returned, or
  // for a dropped paste that had stalled, the news that it is over. The same news comes when the
  // kitty protocol's Esc gives up a stalled paste.
  std::optional<KeyEvent> Take(unsigned char byte);
  // Drops the paste under way (type-ahead being discarded): its remaining bytes up to the end
  // marker are still taken, so that none of them is read as a key, but nothing is delivered.
  void Drop();

  // No byte has come for a while: the news that the paste stalled, once per paste.
  std::optional<KeyEvent> Stall();
  bool Stalled() const { return stalled_; }
  // Whether all that is held is an ESC that came after the paste stalled: the Esc key, once the
  // Esc timeout passes without more.
  bool HoldsLoneEsc() const { return receiving_ && stalled_ && escAfterStall_ && tail_ == "\x1b"; }
  // Gives the paste up on that Esc, and returns the news. Should the ESC have been the beginning
  // of an end marker after all, cut by the stall, its rest is held as it comes (see Guard).
  KeyEvent GiveUp();
  // Whether the last paste was given up by an Esc (either form) rather than ended or dropped.
  bool GivenUp() const { return givenUp_; }

  // Whether bytes after a give-up are being held as the possible rest of an end marker.
  bool Guarding() const { return guarded_ > 0; }
  // Takes a byte after a give-up; returns the bytes to be read as keys: none while they may still
  // be the rest of the end marker, none once they were, and all held so far once they are not.
  std::string Guard(unsigned char byte);
  // Ends the holding when the rest has not come in time; returns the bytes held.
  std::string EndGuard();

 private:
  // Keeps a byte of the paste while there is room for it.
  void Keep(char byte);
  // The paste is over; its event, if it has one.
  std::optional<KeyEvent> End();

  bool receiving_ = false;
  bool dropped_ = false;  // it began in type-ahead that was discarded
  bool cut_ = false;      // it outgrew kLongestPaste
  bool stalled_ = false;  // the user was told that it stalled
  bool givenUp_ = false;  // an Esc gave it up
  std::string text_;
  std::string tail_;            // the last bytes, while they may begin the end marker or an Esc
  bool escAfterStall_ = false;  // the ESC that begins tail_ came after the stall
  std::size_t guarded_ = 0;     // bytes of the end marker matched after a give-up, ESC included
};

}  // namespace quorvel
