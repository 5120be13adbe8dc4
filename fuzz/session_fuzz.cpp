// Runs whole sessions of the program on test devices: keys from the input for the scripted
// keyboard, a recording display, a fixed clock and a recording printer that fails when the input
// says so. Before every key it checks what the program holds and shows: every entry is a text
// the field editor can produce, the active field is 1 to 6, the places 0 to 9, row 1 is the
// banner, and every report the printer received whole has exactly 22 lines ended by CR LF. Esc
// on the entry screen must end the run with status 0, and nothing but the end of the script may
// leave the program.
//
// A paste on the entry screen leaves only texts the editor can produce; anywhere else it changes
// nothing: no byte printed, no screen closed, no entry or precision changed. A paste that stalls
// shows its notice until it ends or is given up, and then every screen is as it was; Esc while a
// notice of the program's own stands only takes it down.
//
// Input: one byte per key, from a fixed set of keys; a few byte values stand instead for keys
// typed ahead, for a key of any codes, for a new clock reading, for the printer failing (at the
// open, at a byte or from a byte on) or recovering, and for a paste.

#include <cstddef>
#include <cstdint>
#include <exception>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "app/program.h"
#include "base/fault.h"
#include "console/console.h"
#include "console/key_event.h"
#include "fuzz_support.h"
#include "numeric/number_text.h"
#include "screens/app_state.h"
#include "screens/entry_screen.h"
#include "support/fixed_clock.h"
#include "support/keys.h"
#include "support/recording_display.h"
#include "support/recording_printer_port.h"
#include "support/scripted_keyboard.h"

namespace quorvel::fuzz {
namespace {

constexpr int kMaxLen = 18;
constexpr std::string_view kAccepted = "0123456789-.";
constexpr std::string_view kKeyHelp =
    "[F2] Clear  [F5] Clear all  [F6] N,E or X,Y  [F10] Calculate  [ESC] Quit";
constexpr std::string_view kFaultMessage = "Printer needs attention, [ESC] to continue...";

// The keys a user may press, the ones the program gives a meaning first.
std::vector<KeyEvent> KeyChoices() {
  std::vector<KeyEvent> keys;
  for (char c : std::string_view("0123456789-.0123456789-.aE +/"))
    keys.push_back(Key::Char(c));
  for (int n = 1; n <= 12; ++n)
    keys.push_back(Key::F(n));
  for (int n : {3, 7, 10, 10, 7, 7})  // calculating and printing need more than one try
    keys.push_back(Key::F(n));
  keys.insert(keys.end(), {Key::ShiftF(2), Key::ShiftF(10),  Key::Enter(),   Key::Enter(),
                           Key::Esc(),     Key::Backspace(), Key::Tab(),     Key::KeypadEnter(),
                           Key::Up(),      Key::Down(),      Key::Left(),    Key::Right(),
                           Key::Del(),     Key::Ins(),       Key::Home(),    Key::End(),
                           Key::PgUp(),    Key::PgDn(),      Key::Ctrl('H'), Key::Ctrl('M'),
                           Key::Ctrl('[')});
  for (char c : std::string_view("0123456789.-+*"))
    keys.push_back(Key::Keypad(c));
  for (char c : std::string_view("8246.5"))
    keys.push_back(Key::KeypadNumLockOff(c));
  return keys;
}

// Byte values that stand for something other than a key press.
enum Command : std::uint8_t {
  kTypeAhead = 0xf0,  // the next byte's key, typed while the program is busy
  kRawKey,            // a key of the next two bytes' character and scan codes
  kSetClock,          // the next seven bytes as a clock reading
  kFailAtOpen,
  kFailAtByte,    // the next byte (plus one) names the byte
  kFailFromByte,  // the next byte (times four, plus one) names the first byte
  kRecover,
  kPaste,  // the next byte's low bits (and whether it is cut), then that many text bytes
  kStall,  // the paste under way has stalled
  kOver,   // the stalled paste is over without a paste: given up, or dropped
};

// What a paste is mostly made of: the characters of numbers and their separators, and a few
// that no number holds.
constexpr std::string_view kPasteCharacters = "0123456789-.0123456789\t\r\n ,;e+\x01\xff";
constexpr std::string_view kRefusal = "Paste refused: ";
constexpr std::string_view kIncomplete = "Paste incomplete: waiting for the rest; [ESC] to give up";

// A recording printer that counts the faults it raises and insists on being opened first.
class FlakyPrinter : public RecordingPrinterPort {
 public:
  void Open() override {
    try {
      RecordingPrinterPort::Open();
    } catch (const Fault&) {
      ++faults_;
      throw;
    }
  }
  void Send(std::uint8_t byte) override {
    Require(opens() > 0, "the printer is opened before anything is sent to it");
    try {
      RecordingPrinterPort::Send(byte);
    } catch (const Fault&) {
      ++faults_;
      throw;
    }
  }
  int faults() const { return faults_; }

 private:
  int faults_ = 0;
};

// A text the field editor can leave in an entry or hold while it waits for a key: digits, a
// minus only in front, at most one point, at most 18 characters, and no leading zero (a zero
// typed first vanishes). A finished entry is empty (never edited), "0", or has a non-zero value;
// one being edited is never "0".
bool EditorText(const std::string& text, bool beingEdited) {
  if (text.size() > static_cast<std::size_t>(kMaxLen))
    return false;
  if (text.find_first_not_of(kAccepted) != std::string::npos)
    return false;
  if (text.find('-', 1) != std::string::npos)
    return false;
  if (text.find('.') != text.rfind('.'))
    return false;
  if (text == "0")
    return !beingEdited;
  if (text.starts_with("0") || text.starts_with("-0"))
    return false;
  return beingEdited || text.empty() || ParseNumber(text) != 0;
}

std::string Banner() {
  const std::string doubleLine(20, '\xCD');
  return doubleLine + " Quorvel (v1.8) " + doubleLine;
}

// A row as centred text would leave it on an otherwise blank row.
std::string CenteredRow(std::string_view text) {
  std::string row(80, ' ');
  row.replace(static_cast<std::size_t>(39 - static_cast<int>(text.size()) / 2), text.size(), text);
  return row;
}

// The 22 lines of a report as received: fixed texts where the report has them, the date and the
// time of their lengths, at most 80 printable bytes each, each ended by CR LF and nothing else.
void CheckReport(std::string_view report) {
  const auto shown = [&] { return "report: \"" + Printable(report) + "\""; };
  std::vector<std::string> lines;
  std::size_t start = 0;
  for (std::size_t i = 0; i < report.size(); ++i) {
    const auto byte = static_cast<unsigned char>(report[i]);
    if (byte == '\r') {
      Require(i + 1 < report.size() && report[i + 1] == '\n', "every CR is followed by LF", shown);
      lines.emplace_back(report.substr(start, i - start));
      start = i + 2;
      ++i;
    } else {
      Require(byte >= 32, "a report holds no control byte but its line ends", shown);
    }
  }
  Require(start == report.size(), "a report ends with a line end", shown);
  Require(lines.size() == 22, "a report has exactly 22 lines", shown);
  const std::string indent(9, ' ');
  const std::vector<std::pair<std::size_t, std::string>> fixed = {
      {1, ""},
      {2, ""},
      {5, ""},
      {6, indent + "Quorvel Results"},
      {7, ""},
      {8, indent + "Input Data:"},
      {9, ""},
      {13, ""},
      {14, indent + "Output Data:"},
      {15, ""},
      {16, indent + "Center of Circle Coordinates:"},
      {18, ""},
      {19, indent + "Radius of Circle:"},
      {21, ""}};
  for (const auto& [number, text] : fixed)
    Require(lines[number - 1] == text, "the report's fixed lines", shown);
  Require(lines[2].size() == 19 && lines[3].size() == 17, "the date and the time lines", shown);
  for (const std::string& line : lines)
    Require(line.size() <= 80, "no report line is longer than 80 bytes", shown);
}

// One run of the program over test devices, with its state open to the checks.
struct Run {
  RecordingDisplay display;
  ScriptedKeyboard keyboard;
  FlakyPrinter printer;
  FixedClock clock;
  Devices devices{display, keyboard, printer, clock};
  Program program{devices};
  AppState& state = program.state;
  Console& console = program.console;

  // Bookkeeping of the checks.
  std::string keys;             // the keys delivered so far, for the report of a failure
  int readsAtEsc = -1;          // the read that delivered Esc on the entry screen
  std::size_t reportStart = 0;  // where the report being printed began
  int faultsAtReportStart = 0;  // the printer's faults when it began
  bool printing = false;        // a report has begun since the last key was read
  std::size_t wholeReports = 0;
  // Taken when a paste comes anywhere but into a field: what it must leave as it was.
  struct Untouched {
    Screen shown;
    std::size_t printed = 0;
    int places = 0;
    std::vector<std::string> entries;
  };
  std::optional<Untouched> beforePaste;
  // Taken at the first news of a stall: what the screens were before its notice.
  std::optional<Untouched> beforeStall;

  Untouched Now() const {
    Untouched now{display.last(), printer.bytes().size(), state.places, {}};
    for (int field = 1; field <= 6; ++field)
      now.entries.push_back(state.entries[field]);
    return now;
  }

  // As Now, with the row that a notice of the program's own covers put back.
  Untouched NowWithoutNotice() const {
    Untouched now = Now();
    if (console.noticeCovers) {
      Screen& screen = now.shown;
      const int row = screen.CursorRow();
      const int col = screen.CursorCol();
      screen.MoveCursor(25, 1);
      screen.WriteText(*console.noticeCovers);
      screen.MoveCursor(row, col);
    }
    return now;
  }

  // Whether row 25 shows a notice of the program's own: a refused or an incomplete paste.
  bool NoticeShown() const {
    const std::string help = display.last().Row(25);
    const std::size_t noticeAt = help.find_first_not_of(' ');
    return help == CenteredRow(kIncomplete) ||
           (noticeAt != std::string::npos &&
            help.compare(noticeAt, kRefusal.size(), kRefusal) == 0);
  }

  // The wait the program is in now: the entry screen's field being edited, or 0 for any other.
  int EditedField() const {
    const Screen& shown = display.last();
    if (shown.Row(25) != CenteredRow(kKeyHelp) && !NoticeShown())
      return 0;
    int marked = 0;
    for (int field = 1; field <= 6; ++field) {
      const EntryField place = FieldAt(state, field);
      if (shown.At(place.row, place.textCol + kMaxLen) == 4) {
        Require(marked == 0, "one field at most shows the waiting marker", [&] { return keys; });
        marked = field;
      }
    }
    return marked;
  }

  // What must hold whenever the program waits for a key; `next` is the key about to come.
  void CheckWait(const KeyEvent& next) {
    const auto history = [&] { return "keys: " + keys; };
    Require(readsAtEsc < 0, "Esc on the entry screen ends the run", history);
    const Screen& shown = display.last();
    Require(shown.Row(1) == CenteredRow(Banner()), "row 1 is the banner", history);
    Require(state.activeField >= 1 && state.activeField <= 6, "the active field is 1 to 6",
            history);
    Require(state.places >= 0 && state.places <= 9, "places is 0 to 9", history);
    for (int row = 1; row <= 25; ++row)
      Require(shown.At(row, 80) == ' ', "nothing is written in column 80", history);
    const int edited = EditedField();
    if (edited != 0) {
      Require(edited == state.activeField, "the field being edited is the active one", history);
      CheckEntryScreen(edited);
    }
    for (int field = 1; field <= 6; ++field) {
      Require(EditorText(state.entries[field], field == edited),
              "every entry is a text the field editor can produce", [&] {
                return history() + "\nentry " + std::to_string(field) + ": \"" +
                       Printable(state.entries[field]) + "\"";
              });
    }
    if (printing) {
      printing = false;
      if (printer.faults() == faultsAtReportStart) {
        CheckReport(std::string_view(printer.bytes()).substr(reportStart));
        ++wholeReports;
      } else {
        Require(shown.Row(25) == CenteredRow(kFaultMessage),
                "a printer failure shows the printer message", history);
      }
    }
    if (beforePaste) {
      const Untouched now = Now();
      Require(now.shown == beforePaste->shown && now.printed == beforePaste->printed &&
                  now.places == beforePaste->places && now.entries == beforePaste->entries,
              "a paste anywhere but into a field changes nothing", history);
      beforePaste.reset();
    }
    if (next.pasteWait == PasteWait::kStalled && !beforeStall)
      beforeStall = NowWithoutNotice();
    // What a stall's notice stood over is what the end of the paste must show again; news of a
    // paste takes down a notice that stood before it too.
    if (next.paste && edited == 0)
      beforePaste = beforeStall.value_or(Now());
    if (next.pasteWait == PasteWait::kOver)
      beforePaste = beforeStall.value_or(NowWithoutNotice());
    // Whatever comes but more news of the stall takes its notice down.
    if (next.pasteWait != PasteWait::kStalled)
      beforeStall.reset();
    const bool esc = !next.paste && next.pasteWait == PasteWait::kNone &&
                     (next.asciiCode < 32 || next.asciiCode > 126) && next.scanCode == scan::kEsc;
    if (esc && edited != 0 && !NoticeShown())
      readsAtEsc = keyboard.reads();
    if (next.pasteWait != PasteWait::kNone)
      keys += next.pasteWait == PasteWait::kStalled ? "[stall] " : "[over] ";
    else if (next.paste)
      keys += "[paste" + std::string(next.paste->cut ? " cut" : "") + " \"" +
              Printable(next.paste->text) + "\"] ";
    else
      keys += "[" + Printable(next.keyText) + " " + std::to_string(next.asciiCode) + "/" +
              std::to_string(next.scanCode) + "] ";
  }

  // On the entry screen every field shows its label and its entry; the one being edited shows
  // its caret (unless it is full), its fill and the waiting marker.
  void CheckEntryScreen(int edited) const {
    const Screen& shown = display.last();
    for (int field = 1; field <= 6; ++field) {
      const EntryField place = FieldAt(state, field);
      const std::string& text = state.entries[field];
      std::string expected = state.labels[place.labelIndex] + " " + text;
      if (field == edited) {
        if (text.size() < static_cast<std::size_t>(kMaxLen))
          expected +=
              "_" + std::string(static_cast<std::size_t>(kMaxLen) - text.size() - 1, '\xFE');
        expected += "\x04";
      } else {
        expected.resize(static_cast<std::size_t>(4 + kMaxLen + 1), ' ');
      }
      const std::string cells = shown.Row(place.row).substr(
          static_cast<std::size_t>(place.labelCol - 1), expected.size());
      Require(cells == expected, "each field shows its label and its entry", [&] {
        return "keys: " + keys + "\nfield " + std::to_string(field) + " shows \"" +
               Printable(cells) + "\", expected \"" + Printable(expected) + "\"";
      });
    }
  }

  // Notes where each report begins: the program shows "Printing..." just before it prints.
  void NotePresent(const Screen& shown) {
    if (shown.Row(25) == CenteredRow("Printing...")) {
      printing = true;
      reportStart = printer.bytes().size();
      faultsAtReportStart = printer.faults();
    }
  }
};

// Writes the input into the keyboard's script.
void Script(ByteReader& input, Run& run) {
  static const std::vector<KeyEvent> choices = KeyChoices();
  auto choice = [&](std::uint8_t byte) { return choices[byte % choices.size()]; };
  while (!input.AtEnd()) {
    const std::uint8_t byte = input.Byte();
    switch (byte) {
      case kTypeAhead:
        run.keyboard.TypeAhead({choice(input.Byte())});
        break;
      case kRawKey: {
        const int asciiCode = input.Byte();
        const int scanCode = input.Byte();
        run.keyboard.Press(
            asciiCode == 0 || asciiCode == 224
                ? NoCharacterKeyEvent(asciiCode, scanCode)
                : CharacterKeyEvent(static_cast<unsigned char>(asciiCode), scanCode));
        break;
      }
      case kSetClock: {
        ClockReading reading;
        reading.year = 1980 + input.Byte() % 120;
        reading.month = 1 + input.Byte() % 12;
        reading.day = 1 + input.Byte() % 31;
        reading.hour = input.Byte() % 24;
        reading.minute = input.Byte() % 60;
        reading.second = input.Byte() % 60;
        reading.hundredths = input.Byte() % 100;
        run.keyboard.Check([&run, reading] { run.clock.Set(reading); });
        break;
      }
      case kFailAtOpen:
        run.keyboard.Check([&run] { run.printer.FailAtOpen(); });
        break;
      case kFailAtByte: {
        const int n = input.Byte() + 1;
        run.keyboard.Check([&run, n] { run.printer.FailAtByte(n); });
        break;
      }
      case kFailFromByte: {
        const int n = input.Byte() * 4 + 1;
        run.keyboard.Check([&run, n] { run.printer.FailFromByte(n); });
        break;
      }
      case kRecover:
        run.keyboard.Check([&run] { run.printer.Recover(); });
        break;
      case kPaste: {
        const std::uint8_t length = input.Byte();
        std::string text;
        for (std::uint8_t n = length & 0x7f; n > 0; --n)
          text += kPasteCharacters[input.Byte() % kPasteCharacters.size()];
        run.keyboard.Press(PasteEvent(std::move(text), (length & 0x80) != 0));
        break;
      }
      case kStall:
        run.keyboard.Press(PasteWaitEvent(PasteWait::kStalled));
        break;
      case kOver:
        run.keyboard.Press(PasteWaitEvent(PasteWait::kOver));
        break;
      default:
        run.keyboard.Press(choice(byte));
        break;
    }
  }
}

}  // namespace
}  // namespace quorvel::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace quorvel;
  using namespace quorvel::fuzz;
  ByteReader input(data, size);
  Run run;
  Script(input, run);
  run.keyboard.OnRead([&run](const KeyEvent& next) { run.CheckWait(next); });
  run.display.OnPresent([&run](const Screen& shown, int) { run.NotePresent(shown); });
  const auto history = [&] { return "keys: " + run.keys; };
  try {
    const int status = run.program.Run();
    Require(run.readsAtEsc >= 0, "the run ends only through Esc on the entry screen", history);
    Require(status == 0, "Esc ends the run with status 0", history);
    Require(run.display.last() == Screen(), "the run ends on a clear screen", history);
  } catch (const ScriptEnded&) {
    Require(run.readsAtEsc < 0, "Esc on the entry screen ends the run", history);
  } catch (const std::exception& error) {
    Require(false, "nothing but the end of the script leaves the program",
            [&] { return history() + "\n" + error.what(); });
  }
  return 0;
}
