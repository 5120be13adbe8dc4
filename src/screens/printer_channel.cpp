#include "screens/printer_channel.h"

#include <string>

#include "base/noting_fault.h"
#include "base/printable_text.h"

namespace quorvel {

namespace {

constexpr std::uint8_t kCarriageReturn = 13;
constexpr std::uint8_t kLineFeed = 10;
constexpr std::uint8_t kBackspace = 8;
constexpr std::uint8_t kBlank = 32;

}  // namespace

// Hands one byte to the printer, opening it first if no open has succeeded yet, and keeps the
// column as the printer's head sees it.
void PrinterChannel::SendByte(std::uint8_t byte) {
  if (!open_) {
    // A failed open throws before the flag is set, so the next byte tries again.
    NotingFault(outcome_, [this] { port_.Open(); });
    open_ = true;
  }
  NotingFault(outcome_, [this, byte] { port_.Send(byte); });
  if (byte >= kBlank) {
    ++column_;
    // The printer would wrap by itself at its width; ending the line here keeps the column true.
    if (column_ == kWidth)
      EndLine();
  } else if (byte == kCarriageReturn) {
    column_ = 0;
  } else if (byte == kBackspace && column_ > 0) {
    --column_;
  }
}

void PrinterChannel::PrintText(std::string_view text) {
  const int length = static_cast<int>(text.size());
  if (length > kWidth - column_ && column_ != 0)
    EndLine();
  for (char c : text)
    SendByte(static_cast<std::uint8_t>(c));
}

void PrinterChannel::TabTo(int n) {
  const int target = (n < 1 ? 0 : n - 1) % kWidth;
  if (target >= column_) {
    const int blanks = target - column_;
    for (int i = 0; i < blanks; ++i)
      SendByte(kBlank);
  } else {
    EndLine();
    for (int i = 0; i < target; ++i)
      SendByte(kBlank);
  }
}

void PrinterChannel::EndLine() {
  SendByte(kCarriageReturn);
  SendByte(kLineFeed);
}

// A report that never reached the printer has no end to hand it.
void PrinterChannel::EndReport() {
  if (!open_)
    return;
  NotingFault(outcome_, [this] { port_.EndReport(); });
  outcome_ = name_.empty() ? "printed" : "printed on " + PrintableText(name_);
}

}  // namespace quorvel
