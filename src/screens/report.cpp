#include "screens/report.h"

#include <string>

#include "numeric/date_time_text.h"
#include "numeric/number_text.h"
#include "screens/printer_channel.h"
#include "solver/result_text.h"

namespace quorvel {

namespace {

constexpr int kLeftCell = 10;
constexpr int kRightCell = 40;

// A line with one text at print position 10.
void PrintLine(PrinterChannel& printer, const std::string& text) {
  printer.TabTo(kLeftCell);
  printer.PrintText(text);
  printer.EndLine();
}

// One input point: each coordinate as the user typed it, beside its label.
void PrintPoint(PrinterChannel& printer, const AppState& state, int point) {
  printer.TabTo(kLeftCell);
  printer.PrintText(state.labels[point] + " ");
  printer.PrintText(state.entries[2 * point - 1]);
  printer.TabTo(kRightCell);
  printer.PrintText(state.labels[point + 4] + " ");
  printer.PrintText(state.entries[2 * point]);
  printer.EndLine();
}

// A result rounded to the current places with its blank, sent as one item so that the item fit
// sees it whole.
void PrintResult(PrinterChannel& printer, double value, std::int16_t places) {
  printer.PrintText(FormatRounded(value, places) + " ");
}

}  // namespace

// Sends the report line by line; nothing before the first line and no form feed after the last.
void PrintReport(Session& session) {
  const AppState& state = session.state;
  PrinterChannel& printer = session.printer;
  printer.EndLine();
  printer.EndLine();
  // One reading for both lines, so that a report printed at midnight never pairs one day's date
  // with the next day's time.
  const ClockReading now = session.clock.Now();
  PrintLine(printer, DateText(now));
  PrintLine(printer, TimeText(now));
  printer.EndLine();
  PrintLine(printer, "Quorvel Results");
  printer.EndLine();
  PrintLine(printer, "Input Data:");
  printer.EndLine();
  for (int point = 1; point <= 3; ++point)
    PrintPoint(printer, state, point);
  printer.EndLine();
  PrintLine(printer, "Output Data:");
  printer.EndLine();
  PrintLine(printer, "Center of Circle Coordinates:");
  printer.TabTo(kLeftCell);
  printer.PrintText(state.labels[4] + " ");
  PrintResult(printer, state.centerA, state.places);
  printer.TabTo(kRightCell);
  printer.PrintText(state.labels[8] + " ");
  PrintResult(printer, state.centerB, state.places);
  printer.EndLine();
  printer.EndLine();
  PrintLine(printer, "Radius of Circle:");
  printer.TabTo(kLeftCell);
  printer.PrintText("R= ");
  PrintResult(printer, state.radius, state.places);
  printer.EndLine();
  printer.EndLine();
  printer.TabTo(kLeftCell);
  printer.PrintText("Output is rounded to");
  printer.PrintText(FormatInteger(state.places));
  printer.PrintText(" places.");
  printer.EndLine();
  printer.EndReport();
}

}  // namespace quorvel
