/*
 * Records what a program shows: a copy of each screen presented, and the latest panel painter,
 * which is run only when a test asks for its rows.
 */
#include "recording_display.h"

#include "support/picture_text.h"

namespace quorvel {

void RecordingDisplay::Present(const Screen& screen) {
  ++presentCount_;
  last_ = screen;
  // Count and copy are set first, so a hook that throws still leaves this present recorded.
  if (onPresent_)
    onPresent_(last_, presentCount_);
}

void RecordingDisplay::PresentPanel(PanelPainter painter) {
  ++panelCount_;
  panel_ = std::move(painter);
}

std::vector<std::string> RecordingDisplay::Panel(int width, int height, bool unicode,
                                                 double cellAspect) const {
  std::vector<std::string> rows;
  if (!panel_)
    return rows;
  for (const std::u32string& cells : panel_(width, height, unicode, cellAspect)) {
    std::string row;
    for (char32_t c : cells)
      AppendUtf8(row, c);
    rows.push_back(row);
  }
  return rows;
}

}  // namespace quorvel
