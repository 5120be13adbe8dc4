#pragma once

#include <cstddef>
#include <optional>
#include <string>

#include "console/key_event.h"

namespace quorvel {

// Receives the text of a bracketed paste after its start marker, byte by byte, up to the end
// marker (ESC [ 201 ~). The text is kept up to a bound; the rest is dropped and the paste is
// marked as cut.
class PasteReceiver {
 public:
  // The most bytes of one paste that are kept: far more than six fields could hold.
  static constexpr std::size_t kLongestPaste = 1024;

  // Whether a paste is under way: its start marker came and its end marker has not.
  bool Receiving() const { return receiving_; }
  // A start marker came.
  void Start();
  // Takes one byte of the paste. At the end marker the paste is over, and its event is returned
  // unless the paste was dropped.
  std::optional<KeyEvent> Take(unsigned char byte);
  // Drops the paste under way (type-ahead being discarded): its remaining bytes up to the end
  // marker are still taken, so that none of them is read as a key, but nothing is delivered.
  void Drop();
  // Gives up the paste under way: its end marker was lost.
  void Abandon();

 private:
  // Keeps a byte of the paste while there is room for it.
  void Keep(char byte);

  bool receiving_ = false;
  bool dropped_ = false;  // it began in type-ahead that was discarded
  bool cut_ = false;      // it outgrew kLongestPaste
  std::string text_;
  std::size_t endMatched_ = 0;  // how many bytes of the end marker have arrived
};

}  // namespace quorvel
