// Drives the printer channel with any sequence of text items, number items (a number's text and
// its blank, as the report sends a result), tabs and line ends, and checks what the printer
// receives, following it as the printer's head would: every CR is followed by LF, no line has
// more than 80 printable bytes, an item starts a new line exactly when it would not fit on what
// is left of the current one, an item that fits on a line is never split, and a tab lands on its
// print position. The last two hold only while the channel's column is the head's.
//
// Input: operations, each one byte choosing it and then its data: a length and the bytes of a
// text (control bytes moved up into the printable range, as the program sends only printable
// texts), the eight bytes of a number, or the four bytes of a print position.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "base/printer_port.h"
#include "fuzz_support.h"
#include "numeric/number_text.h"
#include "screens/printer_channel.h"

namespace quorvel::fuzz {
namespace {

constexpr char kCr = '\r';
constexpr char kLf = '\n';

// A printer that takes every byte.
class TakingPort : public PrinterPort {
 public:
  void Open() override { open_ = true; }
  void Send(std::uint8_t byte) override {
    Require(open_, "the channel opens the printer before it sends");
    bytes_.push_back(static_cast<char>(byte));
  }
  const std::string& bytes() const { return bytes_; }

 private:
  bool open_ = false;
  std::string bytes_;
};

// Follows the bytes the printer received as its head would.
class Head {
 public:
  // Takes the bytes received since the last call and checks the line rules on them.
  void Take(std::string_view bytes, const std::string& context) {
    for (std::size_t i = 0; i < bytes.size(); ++i) {
      const char byte = bytes[i];
      if (afterCr_) {
        Require(byte == kLf, "every CR is followed by LF", [&] { return context; });
        afterCr_ = false;
        continue;
      }
      Require(byte != kLf, "a line feed comes only after a carriage return",
              [&] { return context; });
      if (byte == kCr) {
        afterCr_ = true;
        column_ = 0;
      } else {
        ++column_;
        Require(column_ <= 80, "no line has more than 80 printable bytes", [&] { return context; });
      }
    }
    Require(!afterCr_, "a line end is sent whole", [&] { return context; });
  }
  int column() const { return column_; }

 private:
  int column_ = 0;
  bool afterCr_ = false;
};

// An item's bytes, with at most a line end before them (the item fit) and one after them (the
// automatic line end at the width).
bool SentWhole(std::string_view sent, std::string_view item) {
  if (sent.starts_with("\r\n") && !item.starts_with("\r\n"))
    sent.remove_prefix(2);
  if (sent.size() == item.size() + 2 && sent.ends_with("\r\n"))
    sent.remove_suffix(2);
  return sent == item;
}

}  // namespace
}  // namespace quorvel::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace quorvel;
  using namespace quorvel::fuzz;
  ByteReader input(data, size);
  TakingPort port;
  PrinterChannel channel(port);
  Head head;
  std::string history;
  while (!input.AtEnd()) {
    const std::size_t before = port.bytes().size();
    const int columnBefore = head.column();
    std::string item;  // the item sent, when the operation sends one
    int tabTarget = -1;
    switch (input.Byte() % 4) {
      case 0: {
        for (char c : input.Bytes(input.Byte())) {
          const auto byte = static_cast<unsigned char>(c);
          item.push_back(static_cast<char>(byte < 32 ? byte + 32 : byte));
        }
        history += "PrintText(\"" + Printable(item) + "\")\n";
        channel.PrintText(item);
        break;
      }
      case 1: {
        const std::uint64_t word = input.Word();
        double value;
        std::memcpy(&value, &word, sizeof value);
        item = FormatNumber(value) + " ";
        history += "PrintText(\"" + item + "\")\n";
        channel.PrintText(item);
        break;
      }
      case 2: {
        const auto n = static_cast<std::int32_t>(static_cast<std::uint32_t>(input.Word()));
        history += "TabTo(" + std::to_string(n) + ")\n";
        channel.TabTo(n);
        tabTarget = (n < 1 ? 0 : n - 1) % PrinterChannel::kWidth;
        break;
      }
      default:
        history += "EndLine()\n";
        channel.EndLine();
        break;
    }
    const std::string_view sent = std::string_view(port.bytes()).substr(before);
    const auto context = [&] {
      return history + "column " + std::to_string(columnBefore) + " -> " +
             std::to_string(head.column()) + ", sent \"" + Printable(sent) + "\"";
    };
    head.Take(sent, history);
    if (!item.empty()) {
      const bool fits =
          columnBefore == 0 || item.size() <= static_cast<std::size_t>(80 - columnBefore);
      Require(sent.starts_with("\r\n") != fits,
              "an item starts a new line exactly when it does not fit on this one", context);
    }
    if (!item.empty() && item.size() <= 80)
      Require(SentWhole(sent, item), "an item that fits on a line is sent on one line", context);
    if (tabTarget >= 0)
      Require(head.column() == tabTarget, "a tab lands on its print position", context);
  }
  return 0;
}
