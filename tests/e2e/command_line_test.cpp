/*
 * Checks how the program answers command lines that end before a screen is drawn.
 * RunWithoutTerminal yields the wait status, standard output and standard error of a finished run,
 * and each test compares these with what the user should see. The tests share no state, so their
 * order does not matter.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <string>
#include <vector>

#include "quorvel_run.h"

namespace quorvel::e2e {
namespace {

using ::testing::AllOf;
using ::testing::HasSubstr;

// The wait status of a program that exited with `status`.
int Exited(int status) {
  // A wait status keeps the exit code in its second byte and a terminating signal in the low bits,
  // so Exited(2) is 512 and a run killed by a signal never matches.
  return status << 8;
}

TEST(CommandLineTest, HelpAndVersionAnswerOnStandardOutput) {
  const PlainRun help = RunWithoutTerminal(QUORVEL_BINARY, {"--help"});
  EXPECT_EQ(help.status, Exited(0));
  EXPECT_THAT(help.output, AllOf(HasSubstr("Usage: quorvel [--printer=DEST | -P DEST]"),
                                 HasSubstr("--printer=DEST, -P DEST"), HasSubstr("lpoptions -d"),
                                 HasSubstr("F10"), HasSubstr("F6"), HasSubstr("Esc"),
                                 HasSubstr("QUORVEL_PRINTER"), HasSubstr("/dev/lp0"),
                                 HasSubstr("Exit status"), HasSubstr("128+N")));
  EXPECT_EQ(help.errorOutput, "");

  const PlainRun version = RunWithoutTerminal(QUORVEL_BINARY, {"--version"});
  EXPECT_EQ(version.status, Exited(0));
  EXPECT_EQ(version.output, "quorvel " QUORVEL_VERSION "\n");
}

TEST(CommandLineTest, AnyOtherArgumentIsAnErrorWithAHint) {
  // The refused argument stands last in each list, because the check looks for args.back() in
  // quotes: for --help extra the message must name 'extra'.
  const std::vector<std::vector<std::string>> commandLines = {
      {"--bogus"}, {"-h"}, {"file.txt"}, {"--help", "extra"}, {"-P", "office", "--version"}};
  for (const auto& args : commandLines) {
    SCOPED_TRACE(args.back());
    const PlainRun run = RunWithoutTerminal(QUORVEL_BINARY, args);
    EXPECT_EQ(run.status, Exited(2));
    EXPECT_EQ(run.output, "");
    EXPECT_THAT(run.errorOutput, AllOf(HasSubstr("'" + args.back() + "'"),
                                       HasSubstr("Try 'quorvel --help' for more information.")));
  }
}

TEST(CommandLineTest, APrinterOptionWithoutAPrinterIsAnError) {
  // Last again is the option that lacks its value: in the fourth list --printer takes office, so
  // the message must name '-P'.
  const std::vector<std::vector<std::string>> commandLines = {
      {"--printer"}, {"-P"}, {"--printer="}, {"--printer", "office", "-P"}};
  for (const auto& args : commandLines) {
    SCOPED_TRACE(args.back());
    const PlainRun run = RunWithoutTerminal(QUORVEL_BINARY, args);
    EXPECT_EQ(run.status, Exited(2));
    EXPECT_THAT(run.errorOutput, AllOf(HasSubstr("'" + args.back() + "' needs a printer"),
                                       HasSubstr("Try 'quorvel --help'")));
  }
}

TEST(CommandLineTest, WithoutATerminalItSaysSoInOneLineAndDrawsNothing) {
  // A terminal on standard input alone is not enough: with output on a pipe the run must still end
  // with 2.
  for (bool terminalInput : {false, true}) {
    SCOPED_TRACE(terminalInput ? "input a terminal, output a pipe" : "input from /dev/null");
    const PlainRun run = RunWithoutTerminal(QUORVEL_BINARY, {}, terminalInput);
    EXPECT_EQ(run.status, Exited(2));
    EXPECT_EQ(run.output, "");
    EXPECT_THAT(run.errorOutput, HasSubstr("terminal"));
    EXPECT_EQ(std::count(run.errorOutput.begin(), run.errorOutput.end(), '\n'), 1);
  }
}

}  // namespace
}  // namespace quorvel::e2e
