#pragma once

#include <functional>

#include "console/screen.h"
#include "model/display.h"

namespace quorvel {

// A display that shows nothing but remembers what it was given: how many times the screen was
// presented and a copy of the screen as last presented (what the user would see).
class RecordingDisplay : public Display {
 public:
  // Runs after each present has been recorded; a test may throw from it (a Fault, say) to
  // simulate a failure at that moment.
  using PresentHook = std::function<void(const Screen& shown, int presentCount)>;

  void Present(const Screen& screen) override;
  void OnPresent(PresentHook hook) { onPresent_ = std::move(hook); }

  int presentCount() const { return presentCount_; }
  // The screen as last presented; a blank screen before the first present.
  const Screen& last() const { return last_; }

 private:
  int presentCount_ = 0;
  Screen last_;
  PresentHook onPresent_;
};

}  // namespace quorvel
