#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "printer_files.h"
#include "quorvel_run.h"

namespace quorvel::e2e {
namespace {

// The terminal size most terminals open at, one row short of the screen.
constexpr int kShortRows = 24;
constexpr int kTallRows = 25;

// An 80x25 picture as an 80x24 terminal shows it: row 3 left out, the rows under it one higher.
std::string WithoutRow3(const std::string& picture) {
  std::string out;
  std::size_t start = 0;
  for (int row = 1; start < picture.size(); ++row) {
    const std::size_t end = picture.find('\n', start) + 1;
    if (row != 3)
      out += picture.substr(start, end - start);
    start = end;
  }
  return out;
}

// Where a row of the 80x25 screen stands on a terminal of `rows` rows.
int RowOn(int rows, int row) {
  return rows == kShortRows && row > 3 ? row - 1 : row;
}

// What a terminal sends for pasted text once the program has asked for bracketed paste.
std::string Pasted(std::string_view text) {
  return "\x1b[200~" + std::string(text) + "\x1b[201~";
}

// The program with a printer of its own: a FIFO that takes nothing until the test lets it.
struct PrintingRun {
  explicit PrintingRun(int rows) {
    made = printer.Make();
    PtySession::Options options;
    options.rows = rows;
    options.env = {"QUORVEL_PRINTER=" + printer.path.string()};
    session = StartQuorvel(options);
  }
  StuckPrinter printer;
  bool made = false;
  std::unique_ptr<PtySession> session;
};

// One step of the session: keys, and the 80x25 row and text that show they have been answered.
struct Step {
  const char* what;
  std::string keys;
  int row;
  std::string_view text;
  enum class Printer {
    kStuck,       // the printer takes nothing
    kTakesBytes,  // from this step on, the printer takes what comes
    kGone,        // before the keys, the printer's reader goes away
  };
  Printer printer = Printer::kStuck;
};

// Every screen of the program in turn: entry, editing, a paste notice, the error line, results,
// the precision dialog, the printer prompt, "Printing...", and the fault message.
const std::vector<Step>& Steps() {
  static const std::vector<Step> steps = {
      {"the entry screen", "", 25, "[F10] Calculate"},
      {"a field being edited", "1", 6, "N1: 1_"},
      {"the paste notice", Pasted("1.5e3"), 25, "Paste refused"},
      {"the error line", std::string(keys::kF10), 18, "Error in entries"},
      {"the entry screen again", std::string(keys::kEsc), 25, "[F10] Calculate"},
      {"the fields cleared", std::string(keys::kF5), 6, "N1: _"},
      {"the points pasted", Pasted("0\t0\t10\t0\t0\t10"), 10, "E3: 10_"},
      {"the results", std::string(keys::kF10), 16, "Radius ="},
      {"the precision dialog", std::string(keys::kF3), 23, "Enter number of places"},
      {"the places typed", "2", 23, "output: 2"},
      {"the results to 2 places", std::string(keys::kEnter), 23, "rounded to 2 places"},
      {"the printer prompt", std::string(keys::kF7), 25, "Prepare printer"},
      {"Printing...", " ", 25, "Printing..."},
      {"the entry screen after printing", "", 25, "[F10] Calculate", Step::Printer::kTakesBytes},
      {"the results once more", std::string(keys::kF10), 16, "Radius ="},
      {"the printer prompt once more", std::string(keys::kF7), 25, "Prepare printer"},
      {"the fault message", " ", 25, "Printer needs attention", Step::Printer::kGone},
      {"the entry screen after the fault", " ", 25, "[F10] Calculate"},
  };
  return steps;
}

// Takes the step in one run: its printer, its keys, and the wait for the row that answers them.
::testing::AssertionResult Take(PrintingRun& run, const Step& step) {
  PtySession& session = *run.session;
  if (step.printer == Step::Printer::kGone)
    run.printer.GoAway();
  if (step.printer == Step::Printer::kTakesBytes)
    run.printer.Unblock();
  session.Send(step.keys);
  const int row = RowOn(session.Rows(), step.row);
  if (session.WaitFor([&] {
        if (run.printer.filler < 0)
          run.printer.Drain();
        return session.Row(row).find(step.text) != std::string::npos;
      }))
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "on " << session.Rows() << " rows, row " << row
                                       << " never showed \"" << step.text << "\"; screen:\n"
                                       << session.Picture();
}

// Waits until `shown` shows what `reference`, on 80x25, shows, as `shown`'s own height lays it
// out; both keep taking in what their programs write meanwhile.
::testing::AssertionResult ShowsAsOn80x25(PtySession& reference, PtySession& shown) {
  const auto expected = [&] {
    const std::string picture = reference.Picture();
    return shown.Rows() == kShortRows ? WithoutRow3(picture) : picture;
  };
  const bool same = shown.WaitFor([&] {
    reference.WaitFor([] { return true; }, std::chrono::milliseconds(0));
    return shown.Picture() == expected();
  });
  if (same && reference.Row(3) == std::string(80, ' '))
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "on " << shown.Rows() << " rows, expected\n"
                                       << expected() << "but the screen is\n"
                                       << shown.Picture() << "beside, on 80x25,\n"
                                       << reference.Picture();
}

TEST(SmallTerminalTest, EveryScreenOn80x24IsThe80x25ScreenWithoutItsRow3) {
  PrintingRun tall(kTallRows);
  PrintingRun small(kShortRows);
  ASSERT_TRUE(tall.made && small.made);
  ASSERT_TRUE(Shows(*tall.session, kEntryScreen));
  for (const Step& step : Steps()) {
    SCOPED_TRACE(step.what);
    ASSERT_TRUE(Take(tall, step));
    ASSERT_TRUE(Take(small, step));
    ASSERT_TRUE(ShowsAsOn80x25(*tall.session, *small.session));
  }
  small.session->Send(keys::kEsc);
  EXPECT_TRUE(ExitsWith(*small.session, 0));
  EXPECT_TRUE(HandedBack(*small.session));
}

TEST(SmallTerminalTest, AResizeBetween25And24RowsRedrawsEveryScreenWholeWithNothingLost) {
  PrintingRun reference(kTallRows);
  PrintingRun resized(kTallRows);
  ASSERT_TRUE(reference.made && resized.made);
  for (const Step& step : Steps()) {
    SCOPED_TRACE(step.what);
    ASSERT_TRUE(Take(reference, step));
    ASSERT_TRUE(Take(resized, step));
    resized.session->Resize(kShortRows, 80);
    ASSERT_TRUE(ShowsAsOn80x25(*reference.session, *resized.session));
    resized.session->Resize(kTallRows, 80);
    ASSERT_TRUE(ShowsAsOn80x25(*reference.session, *resized.session));
  }
  // Keys act as before on the new layout.
  resized.session->Resize(kShortRows, 80);
  ASSERT_TRUE(ShowsAsOn80x25(*reference.session, *resized.session));
  const Step typed = {"a key after the resizes", "7", 6, "7_"};
  ASSERT_TRUE(Take(reference, typed));
  ASSERT_TRUE(Take(resized, typed));
  EXPECT_TRUE(ShowsAsOn80x25(*reference.session, *resized.session));
}

}  // namespace
}  // namespace quorvel::e2e
