#include "printer/printer_choice.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>

#include "printer/cups_printer_port.h"
#include "printer/path_printer_port.h"

namespace quorvel {
namespace {

using Kind = PrinterChoice::Kind;

TEST(PrinterChoiceTest, ASettingIsAnAddressByItsSchemeAPathByItsSlashesElseADestination) {
  struct Case {
    std::string setting;
    Kind kind;
  };
  const Case cases[] = {
      {"ipp://printer.local/ipp/print", Kind::kAddress},
      {"IPPS://printer.local:631/ipp/print", Kind::kAddress},
      {"http://10.0.0.5:631/printers/office", Kind::kAddress},
      {"https://10.0.0.5/printers/office", Kind::kAddress},
      {"office", Kind::kDestination},
      {"report.txt", Kind::kDestination},
      {"office/duplex", Kind::kDestination},
      {"/dev/usb/lp0", Kind::kPath},
      {"/home/user/reports.prn", Kind::kPath},
      {"./report.txt", Kind::kPath},
      {"../reports/report.txt", Kind::kPath},
      {"reports/2024/report.txt", Kind::kPath},
      {"office/", Kind::kPath},
      {"socket://10.0.0.5:9100", Kind::kPath},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.setting);
    EXPECT_EQ(ChoiceOf(c.setting), (PrinterChoice{c.kind, c.setting}));
  }
}

TEST(PrinterChoiceTest, AChoiceIsNamedAsSetWithAnAddresssPasswordHidden) {
  struct Case {
    PrinterChoice choice;
    std::string label;
  };
  const Case cases[] = {
      {{Kind::kAddress, "ipp://alice:s3cret@host/ipp/print"}, "ipp://alice:***@host/ipp/print"},
      {{Kind::kAddress, "ipps://alice:s3:cr@et@host:631/ipp"}, "ipps://alice:***@host:631/ipp"},
      {{Kind::kAddress, "http://alice@host/p@ge"}, "http://alice@host/p@ge"},
      {{Kind::kAddress, "ipp://:pw@host"}, "ipp://:***@host"},
      {{Kind::kAddress, "ipp://host/a:b@c"}, "ipp://host/a:b@c"},
      {{Kind::kAddress, "IPP://bob:x@host?q=1"}, "IPP://bob:***@host?q=1"},
      // A password holding what would end the user part elsewhere: # ? / @ %.
      {{Kind::kAddress, "ipp://alice:pa#ss@host/ipp/print"}, "ipp://alice:***@host/ipp/print"},
      {{Kind::kAddress, "ipp://alice:pa?ss@host/ipp/print"}, "ipp://alice:***@host/ipp/print"},
      {{Kind::kAddress, "ipp://alice:pa/ss@host/ipp/print"}, "ipp://alice:***@host/ipp/print"},
      {{Kind::kAddress, "ipp://alice:pa@ss@host/ipp/print"}, "ipp://alice:***@host/ipp/print"},
      {{Kind::kAddress, "ipp://alice:pa%ss@host/ipp/print"}, "ipp://alice:***@host/ipp/print"},
      {{Kind::kAddress, "ipp://alice:p%40ss@host/ipp/print"}, "ipp://alice:***@host/ipp/print"},
      {{Kind::kAddress, "ipps://a:b?c/d@e#f@host:631/ipp"}, "ipps://a:***@host:631/ipp"},
      {{Kind::kAddress, "ipp://alice:s3cret@[::1]:631/ipp"}, "ipp://alice:***@[::1]:631/ipp"},
      // An @ in the path of an address libcups reads as host and port is no user's.
      {{Kind::kAddress, "ipp://host:631/printers/a:b@c"}, "ipp://host:631/printers/a:b@c"},
      {{Kind::kAddress, "ipp://[::1]:631/printers/a:b@c"}, "ipp://[::1]:631/printers/a:b@c"},
      {{Kind::kDestination, "office/duplex"}, "office/duplex"},
      {{Kind::kPath, "/dev/usb/lp0"}, "/dev/usb/lp0"},
      {{Kind::kDefault, ""}, "(default)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.choice.value);
    EXPECT_EQ(ChoiceLabel(c.choice), c.label);
  }
}

TEST(PrinterChoiceTest, TheCommandLineComesFirstThenTheEnvironmentThenWhatIsThere) {
  struct Case {
    std::optional<std::string> commandLine;
    const char* environment;
    bool parallelPort;
    PrinterChoice choice;
  };
  const Case cases[] = {
      {"office", "/dev/usb/lp0", true, {Kind::kDestination, "office"}},
      {"/tmp/report.prn", "office", false, {Kind::kPath, "/tmp/report.prn"}},
      {std::nullopt, "office", true, {Kind::kDestination, "office"}},
      {std::nullopt, "/dev/usb/lp0", false, {Kind::kPath, "/dev/usb/lp0"}},
      {std::nullopt, "", true, {Kind::kPath, "/dev/lp0"}},
      {std::nullopt, nullptr, true, {Kind::kPath, "/dev/lp0"}},
      {std::nullopt, nullptr, false, {Kind::kDefault, ""}},
      {std::nullopt, "", false, {Kind::kDefault, ""}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.commandLine.value_or("(none)") + " | " +
                 (c.environment ? c.environment : "(unset)") +
                 (c.parallelPort ? " | lp0" : " | no lp0"));
    EXPECT_EQ(ChoosePrinter(c.commandLine, c.environment, c.parallelPort), c.choice);
  }
}

TEST(PrinterChoiceTest, APathGoesToThePathPortAndEverythingElseToThePrintingSystem) {
  const auto port = [](PrinterChoice choice) {
    return MakePrinterPort(choice, kPrinterTimeout, {});
  };
  EXPECT_NE(dynamic_cast<PathPrinterPort*>(port({Kind::kPath, "/dev/lp0"}).get()), nullptr);
  for (Kind kind : {Kind::kDestination, Kind::kAddress, Kind::kDefault})
    EXPECT_NE(dynamic_cast<CupsPrinterPort*>(port({kind, "office"}).get()), nullptr);
  EXPECT_TRUE(IsCharacterDevice("/dev/null"));
  EXPECT_FALSE(IsCharacterDevice("/"));
  EXPECT_FALSE(IsCharacterDevice("/dev/quorvel-no-such-device"));
}

// Where a report went is told by the name the user gave, its password hidden as in a fault.
TEST(PrinterChoiceTest, ThePrintersNameShowsNoPassword) {
  const std::pair<PrinterChoice, std::string> cases[] = {
      {{Kind::kPath, "/dev/lp0"}, "/dev/lp0"},
      {{Kind::kDestination, "office/duplex"}, "office/duplex"},
      {{Kind::kDefault, ""}, "the default destination"},
      {{Kind::kAddress, "ipp://printer.local/ipp/print"}, "ipp://printer.local/ipp/print"},
      {{Kind::kAddress, "ipps://ann:secret@printer.local:631/ipp"},
       "ipps://ann:***@printer.local:631/ipp"},
      {{Kind::kAddress, "ipps://ann:se#c/ret@printer.local:631/ipp"},
       "ipps://ann:***@printer.local:631/ipp"},
      {{Kind::kAddress, "ipp://printer.local/queues/a@b"}, "ipp://printer.local/queues/a@b"},
  };
  for (const auto& [choice, name] : cases)
    EXPECT_EQ(PrinterName(choice), name) << choice.value;
}

}  // namespace
}  // namespace quorvel
