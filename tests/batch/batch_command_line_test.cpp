/*
 * Checks how ParseBatchCommandLine turns arguments into a request, options and an error text, and
 * how IsBatchCommandLine spots batch mode. Most tests go through Parsed, which puts the program's
 * name in front and builds an argv as main would get it. Accepted lines are compared field by
 * field, while refused ones are compared by their exact message. No files are opened here, so the
 * file names are only strings.
 */
#include "batch/batch_command_line.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace quorvel {
namespace {

using Arguments = std::vector<std::string>;

// The command line "quorvel" and the arguments, read.
BatchCommandLine Parsed(const Arguments& arguments) {
  std::vector<const char*> argv = {"quorvel"};
  for (const std::string& argument : arguments)
    argv.push_back(argument.c_str());
  // Ends the array with a null pointer as main's argv does. The count passed on leaves it out: for
  // two arguments the vector holds four pointers and the count is 3.
  argv.push_back(nullptr);
  return ParseBatchCommandLine(static_cast<int>(argv.size()) - 1, argv.data());
}

TEST(BatchCommandLine, FilesKeepTheirOrderAmongTheOptionsAndAfterTwoDashes) {
  const BatchCommandLine line = Parsed(
      {"--batch", "a.csv", "-", "--xy", "", "b.csv", "-p", "3", "--", "--places=1", "-", "-p"});
  ASSERT_EQ(line.request, BatchCommandLine::Request::kRun) << line.error;
  // A lone dash and an empty argument are files even before the two dashes. After them
  // "--places=1" and "-p" are files as well, so places stays at the 3 given earlier.
  EXPECT_EQ(line.options.files, (Arguments{"a.csv", "-", "", "b.csv", "--places=1", "-", "-p"}));
  EXPECT_TRUE(line.options.xyNames);
  EXPECT_EQ(line.options.places, 3);
}

TEST(BatchCommandLine, AValueStandsInItsOptionsArgumentOrInTheNextAndTheLastGivenCounts) {
  const BatchCommandLine line =
      Parsed({"--places=9", "-p", "2", "-j12", "--separator", "tab", "--columns=1,2,3,4,5,6",
              "--decimal-comma", "--skip-errors", "--jobs", "1024", "--places", "7", "-p5"});
  ASSERT_EQ(line.request, BatchCommandLine::Request::kRun) << line.error;
  // Places is given as 9, 2, 7 and at last 5, through both spellings, and the last one wins. Jobs
  // goes from 12 to 1024 the same way, which is also the highest number allowed.
  EXPECT_EQ(line.options.places, 5);
  EXPECT_EQ(line.options.jobs, 1024);
  EXPECT_EQ(line.options.separator, RowSeparator::kTab);
  EXPECT_EQ(line.options.columns, (Arguments{"1", "2", "3", "4", "5", "6"}));
  EXPECT_TRUE(line.options.decimalComma);
  EXPECT_TRUE(line.options.skipErrors);
  EXPECT_TRUE(line.options.files.empty());
  EXPECT_EQ(Parsed({"--batch", "--help"}).request, BatchCommandLine::Request::kHelp);
  EXPECT_TRUE(Parsed({"a.csv", "--curve"}).options.curve);
  EXPECT_FALSE(Parsed({"a.csv"}).options.curve);
  const BatchCommandLine output =
      Parsed({"--output-separator=;", "--decimal-point", "--output-separator", "tab"});
  ASSERT_EQ(output.request, BatchCommandLine::Request::kRun) << output.error;
  // The word "tab" becomes the Tab character itself, and replaces the semicolon given before it.
  EXPECT_EQ(output.options.outputSeparator, '\t');
  EXPECT_TRUE(output.options.decimalPoint);
  EXPECT_FALSE(output.options.decimalComma);
  // Without the option the separator stays unset, which is distinct from a chosen comma.
  EXPECT_EQ(Parsed({}).options.outputSeparator, std::nullopt);
}

TEST(BatchCommandLine, TheFirstArgumentNotUnderstoodIsNamed) {
  struct Case {
    Arguments arguments;
    std::string error;
  };
  // Each message is compared whole. A short option takes the rest of its argument as its value, so
  // "-places" is "-p" with "laces", and the message about a bad value gives the long name even
  // then. Reading stops at the first mistake: "--xy=1" hides the unknown option after it. An
  // earlier "--help" does not hide a later bad value. Columns are compared by meaning, so "01" and
  // "1" are the same position and "e1" and "E1" the same name; the second spelling is the one
  // reported.
  const Case cases[] = {
      {{"--frobnicate=2"}, "unknown option '--frobnicate'"},
      // Long options are never abbreviated.
      {{"--pla=3"}, "unknown option '--pla'"},
      {{"--s"}, "unknown option '--s'"},
      {{"--x", "a.csv"}, "unknown option '--x'"},
      {{"--=x"}, "unknown option '--'"},
      {{"-x"}, "unknown option '-x'"},
      {{"-xy"}, "unknown option '-x'"},
      {{"-:"}, "unknown option '-:'"},
      {{"-W", "batch"}, "unknown option '-W'"},
      {{"--xy=1"}, "option '--xy' takes no value"},
      {{"--curve=yes"}, "option '--curve' takes no value"},
      {{"--cur"}, "unknown option '--cur'"},
      {{"--help=", "--help"}, "option '--help' takes no value"},
      {{"--places"}, "option '--places' needs a value"},
      {{"a.csv", "-j"}, "option '-j' needs a value"},
      {{"--places", "--xy"}, "--places takes a number of places from 0 to 9, not '--xy'"},
      {{"-places"}, "--places takes a number of places from 0 to 9, not 'laces'"},
      {{"--places="}, "--places takes a number of places from 0 to 9, not ''"},
      {{"-p", "-"}, "--places takes a number of places from 0 to 9, not '-'"},
      {{"--jobs=0"}, "--jobs takes a number of threads from 1 to 1024, not '0'"},
      {{"-j", "1025"}, "--jobs takes a number of threads from 1 to 1024, not '1025'"},
      {{"--separator=:"}, "--separator takes ',', ';' or 'tab', not ':'"},
      {{"--columns=1,2,,4,5,6"},
       "--columns takes six columns, by position from 1 or by name, separated by commas, not "
       "'1,2,,4,5,6'"},
      {{"--help", "--places=11"}, "--places takes a number of places from 0 to 9, not '11'"},
      {{"--xy=1", "--frobnicate"}, "option '--xy' takes no value"},
      {{"--separator=,", "--decimal-comma"},
       "--decimal-comma needs a separator other than the comma: ';' or 'tab'"},
      {{"--decimal-point", "--decimal-comma"},
       "--decimal-comma and --decimal-point exclude each other"},
      {{"--output-separator=|"}, "--output-separator takes ',', ';' or 'tab', not '|'"},
      {{"--columns=1,2,3,4,1,4"}, "--columns names the column '1' twice"},
      {{"--columns=n1,e1,n2,E1,n3,e3"}, "--columns names the column 'E1' twice"},
      {{"--columns=01,2,3,4,5,1"}, "--columns names the column '1' twice"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.arguments.front());
    const BatchCommandLine line = Parsed(c.arguments);
    EXPECT_EQ(line.request, BatchCommandLine::Request::kUsageError);
    EXPECT_EQ(line.error, c.error);
  }
}

// A line read after one that stopped halfway through an argument starts afresh.
TEST(BatchCommandLine, EachLineIsReadFromItsStart) {
  for (int i = 0; i < 2; ++i) {
    // Reading stops at "x" with "p4" still unread in the same argument. Were that position kept,
    // the next line would begin in the wrong place. The second round repeats the check after a
    // line that was read to its end.
    EXPECT_EQ(Parsed({"-xp4"}).error, "unknown option '-x'");
    const BatchCommandLine line = Parsed({"a.csv", "-p3"});
    EXPECT_EQ(line.request, BatchCommandLine::Request::kRun) << line.error;
    EXPECT_EQ(line.options.places, 3);
    EXPECT_EQ(line.options.files, (Arguments{"a.csv"}));
  }
}

TEST(BatchCommandLine, BatchModeIsAskedForByItsOptionBeforeTwoDashes) {
  const auto is = [](const Arguments& arguments) {
    std::vector<const char*> argv = {"quorvel"};
    for (const std::string& argument : arguments)
      argv.push_back(argument.c_str());
    // No null pointer is added here, so the count is the vector's full size, unlike in Parsed.
    return IsBatchCommandLine(static_cast<int>(argv.size()), argv.data());
  };
  EXPECT_TRUE(is({"a.csv", "--batch"}));
  EXPECT_FALSE(is({"--", "--batch"}));
  EXPECT_FALSE(is({"--printer=x"}));
}

}  // namespace
}  // namespace quorvel
