/*
 * Plays a script of key presses, type-ahead and checks to a program that reads keys. The scripting
 * calls append steps to one queue, which ReadKey and DiscardTypeAhead consume from the front,
 * moving type-ahead into a buffer that is served before any press. TypeAheadNow skips the queue
 * and fills the buffer directly.
 */
#include "scripted_keyboard.h"

#include <utility>

#include "keys.h"

namespace quorvel {

ScriptedKeyboard::ScriptedKeyboard(std::initializer_list<KeyEvent> keys) {
  Press(keys);
}

ScriptedKeyboard& ScriptedKeyboard::Press(const KeyEvent& key) {
  steps_.push_back(Step{Step::Kind::kPress, key, {}});
  return *this;
}

ScriptedKeyboard& ScriptedKeyboard::Press(std::initializer_list<KeyEvent> keys) {
  for (const KeyEvent& key : keys)
    Press(key);
  return *this;
}

ScriptedKeyboard& ScriptedKeyboard::Press(const std::vector<KeyEvent>& keys) {
  for (const KeyEvent& key : keys)
    Press(key);
  return *this;
}

ScriptedKeyboard& ScriptedKeyboard::Type(std::string_view text) {
  return Press(Key::Text(text));
}

ScriptedKeyboard& ScriptedKeyboard::TypeAhead(std::initializer_list<KeyEvent> keys) {
  for (const KeyEvent& key : keys)
    steps_.push_back(Step{Step::Kind::kTypeAhead, key, {}});
  return *this;
}

ScriptedKeyboard& ScriptedKeyboard::TypeAhead(const std::vector<KeyEvent>& keys) {
  for (const KeyEvent& key : keys)
    steps_.push_back(Step{Step::Kind::kTypeAhead, key, {}});
  return *this;
}

ScriptedKeyboard& ScriptedKeyboard::Check(std::function<void()> check) {
  steps_.push_back(Step{Step::Kind::kCheck, {}, std::move(check)});
  return *this;
}

void ScriptedKeyboard::TypeAheadNow(const std::vector<KeyEvent>& keys) {
  buffer_.insert(buffer_.end(), keys.begin(), keys.end());
}

void ScriptedKeyboard::Arrive() {
  // Stops at the first press or check, so type-ahead scripted behind one stays queued until that
  // step is gone.
  while (!steps_.empty() && steps_.front().kind == Step::Kind::kTypeAhead) {
    buffer_.push_back(steps_.front().key);
    steps_.pop_front();
  }
}

void ScriptedKeyboard::DiscardTypeAhead() {
  Arrive();
  discarded_.insert(discarded_.end(), buffer_.begin(), buffer_.end());
  buffer_.clear();
}

KeyEvent ScriptedKeyboard::ReadKey() {
  ++reads_;
  Arrive();
  // A key already waiting is read first, as a real keyboard buffer would hand it over.
  if (buffer_.empty()) {
    while (!steps_.empty() && steps_.front().kind == Step::Kind::kCheck) {
      // Popped before it runs, so a check that fails with an exception is not run again.
      auto check = std::move(steps_.front().check);
      steps_.pop_front();
      check();
    }
    // Type-ahead that stood behind a check is now at the front. With the script Check, TypeAhead
    // A, Press B, this read returns A and the next one B.
    Arrive();
  }
  KeyEvent key;
  if (!buffer_.empty()) {
    key = buffer_.front();
    buffer_.pop_front();
  } else if (!steps_.empty()) {
    // Only a press can be in front here: the loop took the checks and Arrive the type-ahead.
    key = steps_.front().key;
    steps_.pop_front();
  } else {
    throw ScriptEnded{};
  }
  if (onRead_)
    onRead_(key);
  // Recorded after the hook, so a key whose hook throws is not listed, though it has already left
  // the script.
  delivered_.push_back(key);
  return key;
}

}  // namespace quorvel
