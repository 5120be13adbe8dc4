#include "recording_display.h"

namespace quorvel {

void RecordingDisplay::Present(const Screen& screen) {
  ++presentCount_;
  last_ = screen;
  if (onPresent_)
    onPresent_(last_, presentCount_);
}

}  // namespace quorvel
