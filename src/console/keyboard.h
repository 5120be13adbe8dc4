#pragma once

namespace quorvel {

struct KeyEvent;

// The source of keystrokes.
class Keyboard {
 public:
  virtual ~Keyboard() = default;
  // Throws away, unread, every keystroke typed while the program was busy. Keys that arrived
  // together while it waited for one are not type-ahead and stay, in order.
  virtual void DiscardTypeAhead() = 0;
  // Waits for the next keystroke and returns it.
  virtual KeyEvent ReadKey() = 0;
};

}  // namespace quorvel
