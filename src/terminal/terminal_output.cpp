// The screen on the terminal: presenting it, and drawing it afresh after a resize or a resume.
#include "terminal/terminal.h"

#include <utility>

#include "terminal/curses_output.h"

namespace quorvel {

// Keeps the screen for redrawing after a resize or a resume, and shows it when it fits. The
// start-up queries go out before the first screen is drawn, so that the answers come back ahead
// of any key typed in answer to it.
void Terminal::Present(const Screen& screen) {
  wanted_ = screen;
  if (!modes_->Started())
    SendStartUpQueries();
  Refresh();
}

void Terminal::PresentPanel(PanelPainter painter) {
  output_->SetPanel(std::move(painter));
}

void Terminal::SendStartUpQueries() {
  SendModes(modes_->Start());
}

// The notice is drawn once per size. The modes are set once the first screen is up, in the
// program's own screen, whose keyboard mode they concern.
void Terminal::Refresh() {
  if (!tooSmall_) {
    output_->Draw(wanted_);
  } else if (!output_->NoticeShown()) {
    output_->ShowSizeNotice();
  }
  SendModes(modes_->Enter());
}

// After a resize or a resume the terminal's contents are unknown, so everything is sent again.
void Terminal::Redraw() {
  output_->TakeWindowSize();
  const bool wasTooSmall = tooSmall_;
  tooSmall_ = output_->TooSmall();
  if (tooSmall_ != wasTooSmall) {
    // Keys count only while the program can be seen, and half a key from while it could not
    // must not be finished by what comes next.
    keys_.clear();
    decoder_->Reset();
  }
  output_->Clear();
  Refresh();
}

}  // namespace quorvel
