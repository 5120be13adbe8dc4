/*
 * Tests how the printer channel turns texts, tabs and line ends into bytes, and which column it
 * takes itself to be at afterwards. The channel writes to a recording port that keeps the bytes,
 * counts opens, sends and report ends, and can be told to fail. The column is read indirectly, by
 * a tab that itself sends blanks, so a test compares the bytes before it asks for the column, or
 * counts those blanks in.
 */
#include "screens/printer_channel.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <string_view>

#include "base/fault.h"
#include "support/recording_printer_port.h"

namespace quorvel {
namespace {

constexpr char kCrLf[] = "\r\n";

// n blanks.
std::string Blanks(int n) {
  return std::string(static_cast<std::size_t>(n), ' ');
}

// The channel's column, as the blanks of a tab to the last print position show it; the column is
// at that position afterwards.
int ColumnShown(PrinterChannel& channel, const RecordingPrinterPort& port) {
  const std::size_t before = port.bytes().size();
  channel.TabTo(PrinterChannel::kWidth);
  const std::string_view sent = std::string_view(port.bytes()).substr(before);
  EXPECT_EQ(sent.find_first_not_of(' '), std::string_view::npos) << "the tab ended a line";
  // From column 3 the tab sends 76 blanks to reach column 79, and 79 - 76 gives 3 back.
  return PrinterChannel::kWidth - 1 - static_cast<int>(sent.size());
}

class PrinterChannelTest : public ::testing::Test {
 protected:
  RecordingPrinterPort port;
  // Declared after port, since members are built in declaration order and the channel is given the
  // port.
  PrinterChannel channel{port};
};

TEST_F(PrinterChannelTest, PlacesItemsByTheColumnRules) {
  struct Case {
    const char* what;
    std::function<void(PrinterChannel&)> send;
    std::string bytes;
    int column;
  };
  // Positions count from 1 and columns from 0: TabTo(75) leaves the column at 74 with six places
  // free, so 123456 fills the line and 1234567 moves to the next. In the last case two backspaces
  // take column 75 back to 73, where six characters still fit.
  const Case cases[] = {
      {"an item that fits is sent as it is", [](auto& c) { c.PrintText("abc"); }, "abc", 3},
      {"an item longer than the rest of the line starts a new one",
       [](auto& c) {
         c.TabTo(75);
         c.PrintText("1234567");
       },
       Blanks(74) + kCrLf + "1234567", 7},
      {"an item that exactly fills the line is followed by a line end",
       [](auto& c) {
         c.TabTo(75);
         c.PrintText("123456");
       },
       Blanks(74) + "123456" + kCrLf, 0},
      {"an item too long for any line is sent whole from column 0, ended every 80",
       [](auto& c) { c.PrintText(std::string(85, 'x')); },
       std::string(80, 'x') + kCrLf + std::string(5, 'x'), 5},
      {"an item's trailing blank is part of its fit",
       [](auto& c) {
         c.TabTo(77);
         c.PrintText("-12.5 ");
       },
       Blanks(76) + kCrLf + "-12.5 ", 6},
      {"the line end is CR LF", [](auto& c) { c.EndLine(); }, kCrLf, 0},
      {"TabTo pads up to the position", [](auto& c) { c.TabTo(10); }, Blanks(9), 9},
      {"TabTo to the current column sends nothing",
       [](auto& c) {
         c.PrintText("abc");
         c.TabTo(4);
       },
       "abc", 3},
      {"TabTo behind the column ends the line and pads on the next",
       [](auto& c) {
         c.PrintText(std::string(12, 'a'));
         c.TabTo(10);
       },
       std::string(12, 'a') + kCrLf + Blanks(9), 9},
      {"TabTo below 1 means position 1",
       [](auto& c) {
         c.PrintText("ab");
         c.TabTo(-5);
       },
       std::string("ab") + kCrLf, 0},
      {"TabTo counts positions modulo the width",
       [](auto& c) {
         c.TabTo(81);
         c.TabTo(90);
       },
       Blanks(9), 9},
      {"TabTo the last position stays on the line", [](auto& c) { c.TabTo(80); }, Blanks(79), 79},
      {"backspace takes one off, never below 0", [](auto& c) { c.PrintText("\b\bab\b"); },
       "\b\bab\b", 1},
      {"carriage return goes back to column 0, other controls count nothing",
       [](auto& c) { c.PrintText("abc\rd\n\x0c\x1b"); }, "abc\rd\n\x0c\x1b", 1},
      {"every byte from 32 up counts, the high ones too", [](auto& c) { c.PrintText("\xcd\xff"); },
       "\xcd\xff", 2},
      {"the backspace column decides the item fit",
       [](auto& c) {
         c.TabTo(76);
         c.PrintText("\b\b");
         c.PrintText("123456");
       },
       Blanks(75) + "\b\b" + "123456", 79},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A new port and channel for each case, so that neither the column nor the bytes of the
    // previous one carry over.
    RecordingPrinterPort freshPort;
    PrinterChannel fresh(freshPort);
    c.send(fresh);
    EXPECT_EQ(freshPort.bytes(), c.bytes);
    // Has to come after the comparison above, because it adds blanks to the port's bytes.
    EXPECT_EQ(ColumnShown(fresh, freshPort), c.column);
  }
}

TEST_F(PrinterChannelTest, OpensAtTheFirstByteOnlyAndKeepsTheColumnBetweenCalls) {
  channel.PrintText("");
  channel.TabTo(1);
  EXPECT_EQ(port.openAttempts(), 0) << "nothing was sent, so nothing is opened";
  channel.EndReport();
  EXPECT_EQ(port.reportEnds(), 0) << "a report that sent nothing is not ended at the printer";

  channel.PrintText("ab");
  channel.PrintText("cd");
  // The two calls leave the column at 4; position 3 lies behind it, so the line is ended and two
  // blanks follow.
  channel.TabTo(3);
  EXPECT_EQ(port.bytes(), "abcd\r\n  ");
  EXPECT_EQ(port.openAttempts(), 1);
  channel.EndReport();
  EXPECT_EQ(port.reportEnds(), 1);
}

TEST_F(PrinterChannelTest, AFailedOpenIsAFaultAndTheNextByteTriesAgain) {
  port.FailAtOpen();
  EXPECT_THROW(channel.PrintText("ab"), Fault);
  EXPECT_THROW(channel.EndLine(), Fault);
  // One attempt for each of the two calls above: a failed open does not stop the next try.
  EXPECT_EQ(port.openAttempts(), 2);
  EXPECT_EQ(port.sendAttempts(), 0);
  channel.EndReport();
  EXPECT_EQ(port.reportEnds(), 0) << "a printer that never opened has no report to end";

  port.Recover();
  channel.PrintText("ab");
  EXPECT_EQ(port.bytes(), "ab");
  // Counts successful opens, so the two failed attempts are not in it.
  EXPECT_EQ(port.opens(), 1);
  channel.EndReport();
  EXPECT_EQ(port.reportEnds(), 1);
}

TEST_F(PrinterChannelTest, AFailedByteIsAFaultThatKeepsWhatWasSentBefore) {
  port.FailAtByte(3);
  EXPECT_THROW(channel.PrintText("abcd"), Fault);
  // The fault at the third byte also stops the text, so d is not sent after c is refused.
  EXPECT_EQ(port.bytes(), "ab");
  EXPECT_EQ(ColumnShown(channel, port), 2) << "only the bytes the printer took move the column";

  channel.EndLine();
  // The 77 blanks come from the ColumnShown call, which moved from column 2 to 79.
  EXPECT_EQ(port.bytes(), "ab" + Blanks(77) + "\r\n");
  EXPECT_EQ(port.openAttempts(), 1) << "the channel stays open after a failed byte";
}

// The outcome is shown as it is: the printer's name, which the user gave, is escaped once here,
// and a fault's reason, made printable where it was worded, is taken as it is.
TEST(PrinterChannelOutcomeTest, IsPrintableTextWithOutsideTextEscapedOnce) {
  RecordingPrinterPort port;
  PrinterChannel channel(port, "/tmp/a\x1b[2Jb\\c");
  channel.PrintText("ab");
  channel.EndReport();
  EXPECT_EQ(channel.outcome(), "printed on /tmp/a\\x1B[2Jb\\\\c");
  port.FailAtReportEnd();
  // The channel is still open from the text before, so the report's end reaches the port again
  // although nothing was sent in between; the reason then replaces the earlier outcome.
  EXPECT_THROW(channel.EndReport(), Fault);
  EXPECT_EQ(channel.outcome(), "test printer: job refused");
}

}  // namespace
}  // namespace quorvel
