#pragma once

#include <functional>
#include <string>
#include <vector>

#include "console/display.h"
#include "console/screen.h"

namespace quorvel {

// A display that shows nothing but remembers what it was given: how many times the screen was
// presented and a copy of the screen as last presented (what the user would see).
class RecordingDisplay : public Display {
 public:
  // Runs after each present has been recorded; a test may throw from it (a Fault, say) to
  // simulate a failure at that moment.
  using PresentHook = std::function<void(const Screen& shown, int presentCount)>;

  void Present(const Screen& screen) override;
  void PresentPanel(PanelPainter painter) override;
  void OnPresent(PresentHook hook) { onPresent_ = std::move(hook); }

  int presentCount() const { return presentCount_; }
  // The screen as last presented; a blank screen before the first present.
  const Screen& last() const { return last_; }
  // How many times the picture beside the screen was handed over.
  int panelCount() const { return panelCount_; }
  // That picture as a terminal with room for width x height cells of that shape would draw it,
  // each row as UTF-8; no rows while there is no picture.
  std::vector<std::string> Panel(int width, int height, bool unicode = true,
                                 double cellAspect = 2) const;

 private:
  int presentCount_ = 0;
  int panelCount_ = 0;
  PanelPainter panel_;
  Screen last_;
  PresentHook onPresent_;
};

}  // namespace quorvel
