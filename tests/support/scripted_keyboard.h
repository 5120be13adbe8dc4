#pragma once

#include <cstddef>
#include <deque>
#include <functional>
#include <initializer_list>
#include <string_view>
#include <vector>

#include "console/key_event.h"
#include "console/keyboard.h"

namespace quorvel {

// Thrown by ScriptedKeyboard when the program waits for a key after the script has run out, so
// that a session under test stops there and the test can look at what it left behind. It is
// neither a Fault nor a std::exception, so nothing in the program catches it.
struct ScriptEnded {};

// A keyboard that plays a script: keys the user presses one at a time in answer to the program's
// waits, keys that arrive ahead of a wait (and must be discarded), and checks that run while the
// program waits for a given key.
class ScriptedKeyboard : public Keyboard {
 public:
  // Called at every read with the key about to be delivered.
  using ReadHook = std::function<void(const KeyEvent& next)>;

  ScriptedKeyboard() = default;
  ScriptedKeyboard(std::initializer_list<KeyEvent> keys);

  // Adds keys pressed one after the other, each answering one wait.
  ScriptedKeyboard& Press(const KeyEvent& key);
  ScriptedKeyboard& Press(std::initializer_list<KeyEvent> keys);
  ScriptedKeyboard& Press(const std::vector<KeyEvent>& keys);
  // Press for the characters of text.
  ScriptedKeyboard& Type(std::string_view text);
  // Adds keys that reach the buffer before the program's next wait begins: typed while it was
  // busy. A program that discards its type-ahead never receives them. (Placed right after a
  // Check, they arrive during that check's wait and are read there.)
  ScriptedKeyboard& TypeAhead(std::initializer_list<KeyEvent> keys);
  ScriptedKeyboard& TypeAhead(const std::vector<KeyEvent>& keys);
  // Adds a check that runs when the program next waits for a key, before that key (if any) is
  // delivered: the place to assert what the screen showed during the wait.
  ScriptedKeyboard& Check(std::function<void()> check);
  // Puts keys in the buffer at once, as if typed this moment: for a hook (of a display or a
  // printer) that stands for keys pressed while the program was busy.
  void TypeAheadNow(const std::vector<KeyEvent>& keys);
  // Runs at every read, before the key is delivered (after the checks placed before it).
  void OnRead(ReadHook hook) { onRead_ = std::move(hook); }

  void DiscardTypeAhead() override;
  KeyEvent ReadKey() override;

  // Every key the program has received, in order.
  const std::vector<KeyEvent>& delivered() const { return delivered_; }
  // Every key thrown away unread by DiscardTypeAhead.
  const std::vector<KeyEvent>& discarded() const { return discarded_; }
  // How many times the program asked for a key, including a last one that found the script over.
  int reads() const { return reads_; }
  // True when every step of the script has been played.
  bool finished() const { return steps_.empty() && buffer_.empty(); }

 private:
  struct Step {
    enum class Kind { kPress, kTypeAhead, kCheck } kind;
    KeyEvent key;
    std::function<void()> check;
  };

  // Moves the type-ahead that has arrived by now into the buffer.
  void Arrive();

  std::deque<Step> steps_;
  std::deque<KeyEvent> buffer_;
  std::vector<KeyEvent> delivered_;
  std::vector<KeyEvent> discarded_;
  ReadHook onRead_;
  int reads_ = 0;
};

}  // namespace quorvel
