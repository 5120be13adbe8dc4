// Esc pressed twice within the Esc timeout acts as Esc pressed once, on every screen: what one Esc
// does there, and nothing more, whether the terminal sends ESC for each press or reports each
// press apart (the kitty keyboard protocol).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <ostream>
#include <sstream>
#include <string>
#include <string_view>

#include "printer_files.h"
#include "quorvel_run.h"

namespace quorvel::e2e {
namespace {

using Answers = PtySession::Options::Answers;

// Row 25 holding a text centred as the program centres it: from column 40 - length div 2.
std::string Row25(std::string_view text) {
  const std::size_t left = 39 - text.size() / 2;
  return std::string(left, ' ') + std::string(text) + std::string(80 - left - text.size(), ' ');
}

const std::string kEntryKeyHelp =
    Row25("[F2] Clear  [F5] Clear all  [F6] N,E or X,Y  [F10] Calculate  [ESC] Quit");
const std::string kResultsKeyHelp =
    Row25("[F3] Change precision    [F7] Print    [ESC] Continue...");

// The screens Esc is pressed on.
enum class Screen { kEntry, kResults, kPrecisionDialog, kPrinterPrompt };

// How the terminal sends Esc, and how many presses.
struct Esc {
  const char* name;
  Answers answers;
  std::string_view press;
  int presses;
};

struct Case {
  Screen screen;
  Esc esc;
};

std::string NameOf(const Case& c) {
  const char* screens[] = {"EntryScreen", "ResultsScreen", "PrecisionDialog", "PrinterPrompt"};
  return std::string(screens[static_cast<int>(c.screen)]) + "_" + c.esc.name;
}

void PrintTo(const Case& c, std::ostream* out) {
  *out << NameOf(c);
}

std::string Contents(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

class EscTwiceTest : public ::testing::TestWithParam<Case> {
 protected:
  void SetUp() override {
    ASSERT_FALSE(folder.path.empty());
    PtySession::Options options;
    options.answers = GetParam().esc.answers;
    options.env = {"QUORVEL_PRINTER=" + printer.string()};
    session = StartQuorvel(options);
    ASSERT_TRUE(Shows(*session, kEntryScreen));
    if (GetParam().esc.answers == Answers::kKeyboardProtocol) {
      // The program has heard that the terminal reports every key press apart.
      ASSERT_TRUE(session->WaitFor(
          [&] { return session->Output().find("\x1b[>1u") != std::string::npos; }));
    }
  }

  // The circle through (0, 0), (10, 0) and (0, 10), its results on the screen.
  void ShowResults() {
    ASSERT_TRUE(Press(*session, std::string(keys::kEnter) + std::string(keys::kEnter) + "10", 8,
                      EntryRow({"N2", "10", true}, {"E2", ""})));
    ASSERT_TRUE(Press(
        *session,
        std::string(keys::kEnter) + std::string(keys::kEnter) + std::string(keys::kEnter) + "10",
        10, EntryRow({"N3", "0"}, {"E3", "10", true})));
    ASSERT_TRUE(Press(*session, keys::kF10, 25, kResultsKeyHelp));
  }

  // Presses Esc as the case says, all at once: well within any Esc timeout.
  void PressEsc() {
    std::string bytes;
    for (int i = 0; i < GetParam().esc.presses; ++i)
      bytes += GetParam().esc.press;
    session->Send(bytes);
  }

  // The row shows `text`, and still does once nothing is left to decode: no second Esc came
  // after the first.
  ::testing::AssertionResult Stays(int row, const std::string& text) {
    if (auto shown = RowShows(*session, row, text); !shown)
      return shown;
    if (!session->WaitWithoutDeadline())
      return ::testing::AssertionFailure() << "the program did not settle; screen:\n"
                                           << session->Picture();
    return RowShows(*session, row, text);
  }

  TempFolder folder;
  std::filesystem::path printer = folder.path / "report.prn";
  std::unique_ptr<PtySession> session;
};

TEST_P(EscTwiceTest, ActsAsOneEsc) {
  switch (GetParam().screen) {
    case Screen::kEntry:
      // One Esc quits.
      PressEsc();
      EXPECT_TRUE(ExitsWith(*session, 0));
      return;
    case Screen::kResults:
      // One Esc leads back to the entry screen with the entries kept; a second would quit.
      ASSERT_NO_FATAL_FAILURE(ShowResults());
      PressEsc();
      EXPECT_TRUE(Stays(25, kEntryKeyHelp));
      EXPECT_TRUE(RowShows(*session, 8, EntryRow({"N2", "10"}, {"E2", "0"})));
      break;
    case Screen::kPrecisionDialog:
      // One Esc ends the field with nothing typed: 0 places, and the results again, where a
      // second Esc would lead back to the entry screen.
      ASSERT_NO_FATAL_FAILURE(ShowResults());
      ASSERT_TRUE(Press(*session, keys::kF3, 25,
                        Row25("Type number between 1 and 9, then [RETURN] to accept")));
      PressEsc();
      EXPECT_TRUE(Stays(25, kResultsKeyHelp));
      EXPECT_TRUE(RowShows(*session, 23, Row25("Output is rounded to 0 places.")));
      break;
    case Screen::kPrinterPrompt:
      // Esc is any key there: the report is printed and the entry screen comes back, where a
      // second Esc would quit.
      ASSERT_NO_FATAL_FAILURE(ShowResults());
      ASSERT_TRUE(
          Press(*session, keys::kF7, 25, Row25("Prepare printer and hit any key to continue...")));
      PressEsc();
      EXPECT_TRUE(Stays(25, kEntryKeyHelp));
      EXPECT_NE(Contents(printer).find("Quorvel Results"), std::string::npos);
      break;
  }
  // A key between ends the run of Esc presses: the next Esc counts again. On the results screen
  // the key leads back to the entry screen; there it types into field 1.
  if (GetParam().screen == Screen::kPrecisionDialog)
    ASSERT_TRUE(Press(*session, "5", 25, kEntryKeyHelp));
  else
    ASSERT_TRUE(Press(*session, "5", 6, EntryRow({"N1", "5", true}, {"E1", "0"})));
  session->Send(GetParam().esc.press);
  EXPECT_TRUE(ExitsWith(*session, 0));
}

constexpr std::string_view kEscByte = "\x1b";
constexpr std::string_view kKittyEsc = "\x1b[27u";
const Esc kEscs[] = {
    {"EscOnce", Answers::kDeviceAttributes, kEscByte, 1},
    {"EscTwice", Answers::kDeviceAttributes, kEscByte, 2},
    {"KittyEscOnce", Answers::kKeyboardProtocol, kKittyEsc, 1},
    {"KittyEscTwice", Answers::kKeyboardProtocol, kKittyEsc, 2},
};

std::vector<Case> Cases() {
  std::vector<Case> cases;
  for (Screen screen :
       {Screen::kEntry, Screen::kResults, Screen::kPrecisionDialog, Screen::kPrinterPrompt}) {
    for (const Esc& esc : kEscs)
      cases.push_back({screen, esc});
  }
  return cases;
}

INSTANTIATE_TEST_SUITE_P(Screens, EscTwiceTest, ::testing::ValuesIn(Cases()),
                         [](const ::testing::TestParamInfo<Case>& info) {
                           return NameOf(info.param);
                         });

// Pressed by hand: the second press comes once the program has read the first and is waiting for
// what may follow it.
TEST(EscTwiceByHandTest, TwoPressesWithinTheTimeoutQuitTheEntryScreenOnce) {
  PtySession::Options options;
  // Long enough that the second press is within it however slowly the machine runs.
  options.env = {"ESCDELAY=3000"};
  auto session = StartQuorvel(options);
  ASSERT_TRUE(Shows(*session, kEntryScreen));
  session->Send(keys::kEsc);
  ASSERT_TRUE(session->WaitIdle());
  session->Send(keys::kEsc);
  EXPECT_TRUE(ExitsWith(*session, 0));
}

}  // namespace
}  // namespace quorvel::e2e
