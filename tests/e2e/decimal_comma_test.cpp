// A comma typed into a field under the user's locale: the decimal point where the locale writes
// decimals with a comma, nothing where it writes them with a point. The locales are built for the
// test in a folder of its own from the C library's locale sources, so that nothing need be
// installed for them system-wide.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "printer_files.h"
#include "quorvel_run.h"

namespace quorvel::e2e {
namespace {

// What a terminal sends for pasted text once the program has asked for bracketed paste.
std::string Pasted(std::string_view text) {
  return "\x1b[200~" + std::string(text) + "\x1b[201~";
}

// The keypad's comma in application-keypad form, as the VT keypad and xterm's KP_Separator send it.
constexpr std::string_view kKeypadComma = "\x1bOl";

class DecimalCommaTest : public ::testing::Test {
 protected:
  // Starts the program under `locale` (LANG), built first unless it is one the C library has
  // itself.
  void StartUnder(const std::string& locale) {
    PtySession::Options options;
    options.env = {"LANG=" + locale};
    if (locale != "C.UTF-8") {
      ASSERT_FALSE(folder.path.empty());
      const std::string name = locale.substr(0, locale.find('.'));
      const PlainRun built = RunWithoutTerminal(
          "/usr/bin/localedef", {"-i", name, "-f", "UTF-8", (folder.path / locale).string()});
      ASSERT_TRUE(WIFEXITED(built.status) && WEXITSTATUS(built.status) == 0)
          << "localedef could not build " << locale
          << " (its sources come with Debian's package locales): " << built.errorOutput;
      options.env.push_back("LOCPATH=" + folder.path.string());
    }
    session = StartQuorvel(options);
    ASSERT_TRUE(Shows(*session, kEntryScreen));
  }

  TempFolder folder;
  std::unique_ptr<PtySession> session;
};

TEST_F(DecimalCommaTest, UnderADecimalCommaLocaleATypedCommaIsThePoint) {
  ASSERT_NO_FATAL_FAILURE(StartUnder("de_DE.UTF-8"));
  ASSERT_TRUE(Press(*session, "1,5", 6, EntryRow({"N1", "1.5", true}, {"E1", ""})));
  // One point in a field: a second comma does nothing.
  EXPECT_TRUE(ExpectUnchanged(*session, ","));
  ASSERT_TRUE(Press(*session, std::string(keys::kEnter) + "2", 6,
                    EntryRow({"N1", "1.5"}, {"E1", "2", true})));
  ASSERT_TRUE(Press(*session, std::string(kKeypadComma) + "25", 6,
                    EntryRow({"N1", "1.5"}, {"E1", "2.25", true})));
}

// The locale changes only what the comma key types: the program writes its numbers, and reads
// pastes, as everywhere.
TEST_F(DecimalCommaTest, UnderADecimalCommaLocaleNumbersAndPastesAreAsEverywhere) {
  ASSERT_NO_FATAL_FAILURE(StartUnder("de_DE.UTF-8"));
  ASSERT_TRUE(
      session->WaitFor([&] { return session->Output().find("\x1b[?2004h") != std::string::npos; }));
  // A comma separates pasted numbers.
  ASSERT_TRUE(
      Press(*session, Pasted("0,0,10,0,0,10"), 10, EntryRow({"N3", "0"}, {"E3", "10", true})));
  ASSERT_TRUE(RowShows(*session, 8, EntryRow({"N2", "10"}, {"E2", "0"})));
  session->Send(keys::kF10);
  EXPECT_TRUE(RowShows(*session, 16, "              Radius =  7.0711" + std::string(50, ' ')));
}

class CommaIgnoredTest : public DecimalCommaTest,
                         public ::testing::WithParamInterface<const char*> {};

TEST_P(CommaIgnoredTest, UnderAPointLocaleATypedCommaDoesNothing) {
  ASSERT_NO_FATAL_FAILURE(StartUnder(GetParam()));
  ASSERT_TRUE(Press(*session, "1,5", 6, EntryRow({"N1", "15", true}, {"E1", ""})));
  ASSERT_TRUE(Press(*session, std::string(kKeypadComma) + "2", 6,
                    EntryRow({"N1", "152", true}, {"E1", ""})));
}

INSTANTIATE_TEST_SUITE_P(Locales, CommaIgnoredTest, ::testing::Values("C.UTF-8", "en_US.UTF-8"),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                           std::string name = info.param;
                           return name.substr(0, name.find('.'));
                         });

}  // namespace
}  // namespace quorvel::e2e
