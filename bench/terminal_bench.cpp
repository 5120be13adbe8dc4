// Drives the calculator through a pseudo-terminal, as a user's terminal would, and reports what
// it costs: the bytes sent for single keys beside the least they could be, the time from a key to
// its screen, from Esc to the end on a terminal with the kitty keyboard protocol, and from a
// pasted row of six numbers to the screen that shows them. (Start-up has a benchmark of its own.)
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <string>
#include <vector>

#include "measures.h"
#include "support/entry_screen_picture.h"
#include "support/pty_harness.h"

namespace {

using quorvel::kEntryScreen;
using quorvel::PtySession;
using quorvel::bench::Clock;
using quorvel::bench::Median;
using quorvel::bench::Milliseconds;
using quorvel::bench::Percentile;

constexpr int kLatencyRounds = 200;
constexpr int kKittyEscRuns = 41;
constexpr int kPasteRounds = 200;

// A screen as its cells, each the UTF-8 text of one glyph.
using Cells = std::vector<std::vector<std::string>>;

// Splits each row at the start of every UTF-8 glyph.
Cells CellsOf(const PtySession& session) {
  Cells cells;
  for (int row = 1; row <= session.Rows(); ++row) {
    const std::string text = session.Row(row);
    std::vector<std::string> line;
    for (char c : text) {
      if ((static_cast<unsigned char>(c) & 0xC0) == 0x80)
        line.back() += c;
      else
        line.emplace_back(1, c);
    }
    cells.push_back(line);
  }
  return cells;
}

// The fewest bytes that could turn one screen into the other: every changed cell's glyph, and
// for each run of changed cells on a row one absolute cursor move to its start.
std::size_t LowerBound(const Cells& before, const Cells& after) {
  std::size_t bytes = 0;
  for (std::size_t row = 0; row < after.size(); ++row) {
    bool inRun = false;
    for (std::size_t col = 0; col < after[row].size(); ++col) {
      const bool changed = before[row][col] != after[row][col];
      if (changed && !inRun)
        bytes += ("\x1b[" + std::to_string(row + 1) + ";" + std::to_string(col + 1) + "H").size();
      if (changed)
        bytes += after[row][col].size();
      inRun = changed;
    }
  }
  return bytes;
}

// The bytes one key costs, beside their lower bound.
struct KeyCost {
  std::size_t bytes = 0;
  std::size_t lowerBound = 0;
};

// Sends a key and waits until the program has drawn its answer and waits again.
KeyCost Press(PtySession& session, const std::string& key) {
  const Cells before = CellsOf(session);
  const std::size_t start = session.BytesReceived();
  session.Send(key);
  session.WaitIdle();
  return {session.BytesReceived() - start, LowerBound(before, CellsOf(session))};
}

// Prints one key's bytes and whether the target is met.
bool ReportKey(const char* name, KeyCost cost) {
  const double ratio = static_cast<double>(cost.bytes) / static_cast<double>(cost.lowerBound);
  const bool met = ratio <= 1.3;
  std::printf("  %-22s %5zu bytes, lower bound %5zu: %.2f times (target 1.3) %s\n", name,
              cost.bytes, cost.lowerBound, ratio, met ? "met" : "MISSED");
  return met;
}

// Presses the keys in a row, each from the screen the one before it left.
bool ReportBytes() {
  PtySession session(QUORVEL_BINARY, {});
  session.WaitForPicture(kEntryScreen);
  session.WaitIdle();
  std::printf("Bytes written for one key\n");
  bool met = ReportKey("typed digit", Press(session, "1"));
  met &= ReportKey("Down", Press(session, "\x1bOB"));
  met &= ReportKey("F6", Press(session, "\x1b[17~"));
  // Points that have a circle, so that the results screen shows all it can.
  for (const char* key : {"0", "\r", "2", "0", "\r", "5"})
    Press(session, key);
  const KeyCost toResults = Press(session, "\x1b[21~");
  const KeyCost back = Press(session, "\x1b");
  met &= ReportKey("F10 and back",
                   {toResults.bytes + back.bytes, toResults.lowerBound + back.lowerBound});
  std::printf("    of which F10 %zu (bound %zu), back %zu (bound %zu)\n\n", toResults.bytes,
              toResults.lowerBound, back.bytes, back.lowerBound);
  session.Signal(SIGTERM);
  session.WaitExit();
  return met;
}

// Presses the same keys on a terminal of 80x25 and on one of 130x40 with the sketch beside the
// screen: a key typed into a field must cost the same bytes on both, as the sketch is drawn only
// when a field is left.
bool ReportBytesBesideSketch() {
  PtySession::Options wide;
  wide.rows = 40;
  wide.cols = 130;
  PtySession small(QUORVEL_BINARY, {});
  PtySession large(QUORVEL_BINARY, wide);
  for (PtySession* session : {&small, &large}) {
    session->WaitFor([&] { return session->Row(25).find("[F10] Calculate") != std::string::npos; });
    session->WaitIdle();
    // A triangle and its circle in the sketch, then field 1 again.
    for (const char* key :
         {"3", "\r", "7", "\r", "3", "\r", "1", "\r", "5", "\r", "1", "\r", "\x1b[21~", "\x1b"})
      Press(*session, key);
  }
  std::printf("Bytes written for one key at 80x25, and at 130x40 beside the sketch\n");
  bool same = true;
  for (const auto& [name, key] : {std::pair{"typed digit", "4"}, std::pair{"Backspace", "\x7f"},
                                  std::pair{"F2", "\x1bOQ"}, std::pair{"typed point", "."}}) {
    const std::size_t bytes = Press(small, key).bytes;
    const std::size_t besideSketch = Press(large, key).bytes;
    same &= bytes == besideSketch;
    std::printf("  %-22s %5zu bytes, beside the sketch %5zu: %s\n", name, bytes, besideSketch,
                bytes == besideSketch ? "the same" : "DIFFERENT");
  }
  const KeyCost leave = Press(large, "\r");
  std::printf("  Enter, drawing the sketch of the changed point: %zu bytes\n\n", leave.bytes);
  for (PtySession* session : {&small, &large}) {
    session->Signal(SIGTERM);
    session->WaitExit();
  }
  return same;
}

// Times keys whose answer is known, from sending the key to seeing that screen complete.
bool ReportLatency() {
  PtySession session(QUORVEL_BINARY, {});
  session.WaitForPicture(kEntryScreen);
  const std::string empty = session.Picture();
  session.Send("5");
  session.WaitIdle();
  const std::string typed = session.Picture();

  std::vector<double> latencies;
  for (int i = 0; i < kLatencyRounds; ++i) {
    for (const auto& [key, picture] : {std::pair{"\x7f", &empty}, std::pair{"5", &typed}}) {
      const auto start = Clock::now();
      session.Send(key);
      session.WaitForPicture(*picture);
      latencies.push_back(Milliseconds(Clock::now() - start));
    }
  }
  const bool met = Median(latencies) < 2.0 && Percentile(latencies, 0.99) < 2.0;
  std::printf("Key to screen (%zu keys, typing a digit and taking it back)\n", latencies.size());
  std::printf("  median %.3f ms, 99th percentile %.3f ms, worst %.3f ms (target under 2) %s\n\n",
              Median(latencies), Percentile(latencies, 0.99), Percentile(latencies, 1.0),
              met ? "met" : "MISSED");

  const auto start = Clock::now();
  session.Send("\x1b");
  session.WaitExit();
  std::printf("A lone Esc, to the program's end: %.1f ms (the Esc timeout is 50 ms)\n",
              Milliseconds(Clock::now() - start));
  return met;
}

// Times Esc, as a kitty-protocol terminal reports it, to the program's end: no Esc timeout.
bool ReportKittyEsc() {
  std::vector<double> times;
  for (int i = 0; i < kKittyEscRuns; ++i) {
    PtySession::Options options;
    options.answers = PtySession::Options::Answers::kKeyboardProtocol;
    PtySession session(QUORVEL_BINARY, options);
    session.WaitForPicture(kEntryScreen);
    session.WaitFor([&] { return session.Output().find("\x1b[>1u") != std::string::npos; });
    session.WaitIdle();
    const auto start = Clock::now();
    session.Send("\x1b[27u");
    session.WaitExit();
    times.push_back(Milliseconds(Clock::now() - start));
  }
  const bool met = Median(times) < 5.0;
  std::printf("Esc to the program's end on a kitty-protocol terminal (median of %d runs)\n",
              kKittyEscRuns);
  std::printf("  median %.2f ms, worst %.2f ms (target under 5) %s\n\n", Median(times),
              Percentile(times, 1.0), met ? "met" : "MISSED");
  return met;
}

// Times a pasted spreadsheet row until all six fields show it, clearing them with F5 between.
bool ReportPaste() {
  PtySession session(QUORVEL_BINARY, {});
  session.WaitForPicture(kEntryScreen);
  session.WaitFor([&] { return session.Output().find("\x1b[?2004h") != std::string::npos; });
  session.WaitIdle();
  const std::string empty = session.Picture();
  const std::string paste = "\x1b[200~10\t20\r30\t5\r7\t1\r\x1b[201~";
  session.Send(paste);
  session.WaitIdle();
  const std::string filled = session.Picture();
  if (filled.find("N3: 7") == std::string::npos) {
    std::fprintf(stderr, "the paste did not fill the fields:\n%s", filled.c_str());
    return false;
  }
  std::vector<double> times;
  for (int i = 0; i < kPasteRounds; ++i) {
    session.Send("\x1b[15~");  // F5
    session.WaitForPicture(empty);
    const auto start = Clock::now();
    session.Send(paste);
    session.WaitForPicture(filled);
    times.push_back(Milliseconds(Clock::now() - start));
  }
  const bool met = Median(times) < 2.0;
  std::printf("A pasted row of six numbers to the screen showing all six (%d pastes)\n",
              kPasteRounds);
  std::printf("  median %.3f ms, 99th percentile %.3f ms, worst %.3f ms (target under 2) %s\n\n",
              Median(times), Percentile(times, 0.99), Percentile(times, 1.0),
              met ? "met" : "MISSED");
  session.Signal(SIGTERM);
  session.WaitExit();
  return met;
}

}  // namespace

// Exit status 0 when every target is met.
int main() {
  bool met = ReportBytes();
  met &= ReportBytesBesideSketch();
  met &= ReportLatency();
  met &= ReportKittyEsc();
  met &= ReportPaste();
  return met ? 0 : 1;
}
