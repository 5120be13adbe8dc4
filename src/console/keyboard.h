#pragma once

#include "console/key_event.h"

namespace quorvel {

// The source of keystrokes.
class Keyboard {
 public:
  virtual ~Keyboard() = default;
  // Throws away every keystroke that is already waiting, unread.
  virtual void DiscardTypeAhead() = 0;
  // Waits for the next keystroke and returns it.
  virtual KeyEvent ReadKey() = 0;
};

}  // namespace quorvel
