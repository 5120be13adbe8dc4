// The built program in batch mode, from the outside: what each kind of line gives on standard
// output and standard error, and the exit statuses.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "batch_process.h"

namespace quorvel {
namespace {

using ::testing::HasSubstr;

// Written when the input has no header of its own: six input columns, then the result columns and
// the error.
constexpr char kHeader[] = "n1,e1,n2,e2,n3,e3,center_n,center_e,radius,error\n";
// For a first row of seven fields without a header.
constexpr char kHeaderOfSeven[] = "n1,e1,n2,e2,n3,e3,,center_n,center_e,radius,error\n";
// For a first row separated by semicolons, or by Tabs: the output keeps its separator.
constexpr char kSemicolonHeader[] = "n1;e1;n2;e2;n3;e3;center_n;center_e;radius;error\n";
// Tabs also stay hard separators in the output, so empty cells keep their place.
constexpr char kTabHeader[] = "n1\te1\tn2\te2\tn3\te3\tcenter_n\tcenter_e\tradius\terror\n";
// Ends the message when field 1 of a first data row holds a name, such as "A" or "n1". The
// repeated header further down in a file gets the plain message without it.
constexpr char kNamesHint[] =
    "; to pass a column of names through, choose the coordinates with --columns";

// Runs the program once for each case on a file of a single line, so the header, the row, the
// message and the exit status are all checked together.
TEST(BatchCommand, EachRowGivesOneRowWithItsCircleOrItsErrorAndOneMessageNamingFileAndLine) {
  struct Case {
    const char* line;
    std::string output;  // the output row after the header, without its line end
    std::string error;   // after "quorvel: FILE:1: "; empty when there is none
    // Cases that need another separator or a seventh input column give their own header.
    const char* header = kHeader;
  };
  // The first case is a right triangle, so its centre is the middle of the long side, (1, 1), and
  // its radius is the square root of 2, written 1.4142. Results have up to four decimals here,
  // without trailing zeros. A row that fails leaves the three result fields empty and puts the
  // reason last. Short rows are filled up first: "12" gets five empty fields for the missing input
  // and three for the result, so the error still stands in the tenth column. Quotes inside a
  // message are doubled, as CSV asks.
  const Case cases[] = {
      {"0,0,2,0,0,2", "0,0,2,0,0,2,1,1,1.4142,", ""},
      {"0 0 2 2 4 0", "0,0,2,2,4,0,2,0,2,", ""},
      {"3;7;3;1;5;1", "3;7;3;1;5;1;4;4;3.1623;", "", kSemicolonHeader},
      {"3\t7\t3\t1\t5\t1", "3\t7\t3\t1\t5\t1\t4\t4\t3.1623\t", "", kTabHeader},
      {"  3 , 7,3 ,1,5 ,  1  ", "3,7,3,1,5,1,4,4,3.1623,", ""},
      {"0,0,133.8694,0,0,10", "0,0,133.8694,0,0,10,66.9347,5,67.1212,", ""},
      {"007.50,-0,12.,-.5,.25,-0.75", "007.50,-0,12.,-.5,.25,-0.75,6.7009,-27.692,27.7035,", ""},
      {"-1,0,1,0,0,1", "-1,0,1,0,0,1,0,0,1,", ""},
      {"0,0,2,0,0,2.0000000000000001", "0,0,2,0,0,2.0000000000000001,1,1,1.4142,", ""},
      // Nearly on one line: a huge circle, in the exponent form with E.
      {"0,0,100000,100000,200000,200000.0000001",
       "0,0,100000,100000,200000,200000.0000001,-1.99998477113022E+17,1.99998477113122E+17,"
       "2.828405587872714E+17,",
       ""},
      {"0,0,1,1,2,2", "0,0,1,1,2,2,,,,points may all be on same line",
       "points may all be on same line"},
      {"1,0,1,5,1,9", "1,0,1,5,1,9,,,,points may all be on same line",
       "points may all be on same line"},
      {"1,1,1,1,4,5", "1,1,1,1,4,5,,,,points may all be on same line",
       "points may all be on same line"},
      {"1,2,3,4,5", "1,2,3,4,5,,,,,field 6 is missing", "field 6 is missing"},
      {"12", "12,,,,,,,,,field 2 is missing", "field 2 is missing"},
      // Fields after the six are passed through, empty ones too.
      {"0,0,2,0,0,2,7", "0,0,2,0,0,2,7,1,1,1.4142,", "", kHeaderOfSeven},
      {"0,0,2,0,0,2,", "0,0,2,0,0,2,,1,1,1.4142,", "", kHeaderOfSeven},
      {",1,2,3,4,5,6", ",1,2,3,4,5,6,,,,field 1 is empty", "field 1 is empty", kHeaderOfSeven},
      // A Tab is a hard separator: an empty cell is an empty field, never skipped.
      {"5\t\t0\t2\t0\t2", "5\t\t0\t2\t0\t2\t\t\t\tfield 2 is empty", "field 2 is empty",
       kTabHeader},
      {"1,2,,4,5,6", "1,2,,4,5,6,,,,field 3 is empty", "field 3 is empty"},
      {"1,2, ,4,5,6", "1,2,,4,5,6,,,,field 3 is empty", "field 3 is empty"},
      {"1;2;;4;5;6", "1;2;;4;5;6;;;;field 3 is empty", "field 3 is empty", kSemicolonHeader},
      {"1,2,1.5e3,4,5,6", "1,2,1.5e3,4,5,6,,,,\"field 3: \"\"1.5e3\"\" is not a plain number\"",
       "field 3: \"1.5e3\" is not a plain number"},
      {"1,2,3,4,5,+6", "1,2,3,4,5,+6,,,,\"field 6: \"\"+6\"\" is not a plain number\"",
       "field 6: \"+6\" is not a plain number"},
      {"0,-,3,4,5,6", "0,-,3,4,5,6,,,,\"field 2: \"\"-\"\" is not a plain number\"",
       "field 2: \"-\" is not a plain number"},
      {"1,2,3,4.5.6,5,6", "1,2,3,4.5.6,5,6,,,,\"field 4: \"\"4.5.6\"\" is not a plain number\"",
       "field 4: \"4.5.6\" is not a plain number"},
      // Quoted fields are unquoted before they are read, and passed through as they stood.
      {"0,\"0\",2,0,0,\"2\"", "0,\"0\",2,0,0,\"2\",1,1,1.4142,", ""},
      {"\"0\",\"1,5\",2,0,0,2",
       "\"0\",\"1,5\",2,0,0,2,,,,\"field 2: \"\"1,5\"\" is not a plain number\"",
       "field 2: \"1,5\" is not a plain number"},
      {"0,2\x1b[2J,3,4,5,6",
       "0,2\x1b[2J,3,4,5,6,,,,\"field 2: \"\"2\\x1B[2J\"\" is not a plain number\"",
       "field 2: \"2\\x1B[2J\" is not a plain number"},
      {"1234567890123456789,0,1,0,0,1",
       "1234567890123456789,0,1,0,0,1,,,,\"field 1: \"\"1234567890123456789\"\" has more than 18 "
       "characters\"",
       "field 1: \"1234567890123456789\" has more than 18 characters"},
      // A names column without a header: the message says how to choose around it.
      {"A,0,0,2,0,0,2",
       std::string("A,0,0,2,0,0,2,,,,\"field 1: \"\"A\"\" is not a plain number") + kNamesHint +
           "\"",
       std::string("field 1: \"A\" is not a plain number") + kNamesHint, kHeaderOfSeven},
  };
  // Shared by all cases: each one writes the same file name again, which replaces the contents of
  // the case before.
  ScratchDirectory directory;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    const std::string file = directory.Write("points.csv", std::string(c.line) + "\n");
    const BatchProcess run = RunQuorvel({"--batch", file});
    // The same reason appears twice, in the row's last field and here after the file and line.
    // Only the row has it in CSV quotes.
    const std::string error = c.error.empty() ? "" : "quorvel: " + file + ":1: " + c.error + "\n";
    EXPECT_EQ(run.output, c.header + c.output + "\n");
    EXPECT_EQ(run.errorOutput, error);
    // A row that cannot be computed gives status 1 even though its output row was written.
    EXPECT_EQ(run.status, c.error.empty() ? 0 : 1);
  }
}

TEST(BatchCommand, SkipsBlankLinesCommentsAndAFirstLineWithoutANumberAndKeepsTheCrLfAndSeparator) {
  ScratchDirectory directory;
  const std::string file = directory.Write("survey.csv",
                                           "# site 4, pegs A to C\r\n"
                                           "\r\n"
                                           "N1;E1;N2;E2;N3;E3\r\n"
                                           "0;0;2;0;0;2\r\n"
                                           "   \t \r\n"
                                           "  # pegs D to F\r\n"
                                           "3;7;3;1;5;1\r\n"
                                           "N1;E1;N2;E2;N3;E3\r\n"
                                           "0;0;2;2;4;0");  // no line end at the very end
  const BatchProcess run = RunQuorvel({"--batch", file});
  // The header's names choose the columns, in any case, and are passed through; each data row
  // gives one row, line 8 too.
  EXPECT_EQ(run.output,
            "N1;E1;N2;E2;N3;E3;center_n;center_e;radius;error\r\n"
            "0;0;2;0;0;2;1;1;1.4142;\r\n"
            "3;7;3;1;5;1;4;4;3.1623;\r\n"
            "N1;E1;N2;E2;N3;E3;;;;\"field 1: \"\"N1\"\" is not a plain number\"\r\n"
            "0;0;2;2;4;0;2;0;2;\r\n");
  // Only the first line with content may be a header.
  EXPECT_EQ(run.errorOutput, "quorvel: " + file + ":8: field 1: \"N1\" is not a plain number\n");
  // One bad row is enough for status 1, though the rows around it were computed.
  EXPECT_EQ(run.status, 1);
}

TEST(BatchCommand, AFirstLineWithANumberIsData) {
  // The single 1 among the names makes the first line data. The standard header is therefore
  // written before it, and the line itself fails at field 1.
  const BatchProcess run = RunQuorvel({"--batch"}, "n1,1,n2,e2,n3,e3\n0,0,2,0,0,2\n");
  EXPECT_EQ(run.output, std::string(kHeader) +
                            "n1,1,n2,e2,n3,e3,,,,\"field 1: \"\"n1\"\" is not a plain number" +
                            kNamesHint + "\"\n0,0,2,0,0,2,1,1,1.4142,\n");
  // Standard input has no file name, so the message puts this text in its place.
  EXPECT_EQ(run.errorOutput, "quorvel: (standard input):1: field 1: \"n1\" is not a plain number" +
                                 std::string(kNamesHint) + "\n");
  EXPECT_EQ(run.status, 1);
}

TEST(BatchCommand, ReadsTheFilesInTurnWithStandardInputForADashEachWithItsOwnHeaderWrittenOnce) {
  ScratchDirectory directory;
  const std::string first = directory.Write("a.csv", "x1 y1 x2 y2 x3 y3\n0 0 2 0 0 2\n");
  const std::string second = directory.Write("b.csv", "x1 y1 x2 y2 x3 y3\n3 7 3 1 5 1\n");
  // The dash stands between the two files, so the row from standard input must come out second.
  // The three headers differ at most in case, and only the first is written. Nine places give
  // 1.414213562, while the square root of 10 would be 3.162277660 and loses its last zero. Fields
  // separated by blanks come out with commas.
  const BatchProcess run = RunQuorvel({"--places=9", first, "-", "--xy", second, "--batch"},
                                      "X1 Y1 X2 Y2 X3 Y3\n0 0 2 2 4 0\n");
  EXPECT_EQ(run.output,
            "x1,y1,x2,y2,x3,y3,center_x,center_y,radius,error\n"
            "0,0,2,0,0,2,1,1,1.414213562,\n"
            "0,0,2,2,4,0,2,0,2,\n"
            "3,7,3,1,5,1,4,4,3.16227766,\n");
  EXPECT_EQ(run.errorOutput, "");
  EXPECT_EQ(run.status, 0);
}

TEST(BatchCommand, AFileThatCannotBeReadIsNamedAndTheRestAreRead) {
  ScratchDirectory directory;
  const std::string good = directory.Write("good.csv", "0,0,2,0,0,2\n");
  const std::string missing = directory.path() + "/missing.csv";
  // The two unreadable paths come first, so the good file's row shows that the run went on after
  // them. The header is still written once, before that row.
  const BatchProcess run = RunQuorvel({"--batch", missing, directory.path(), good});
  EXPECT_EQ(run.output, std::string(kHeader) + "0,0,2,0,0,2,1,1,1.4142,\n");
  EXPECT_EQ(run.errorOutput, "quorvel: " + missing + ": No such file or directory\n" +
                                 "quorvel: " + directory.path() + ": Is a directory\n");
  // A file that could not be read gives status 2, where a bad row alone gives 1.
  EXPECT_EQ(run.status, 2);
}

TEST(BatchCommand, AWrongOptionIsAUsageErrorThatReadsNothing) {
  // Each line has one mistake, placed before or after "--batch". The last has two options that are
  // fine alone but clash: the comma cannot be both the decimal sign and the separator.
  const std::vector<std::vector<std::string>> commandLines = {
      {"--batch", "--places=10"},
      {"--batch", "--places=-1"},
      {"--batch", "--places="},
      {"--batch", "--places"},
      {"--places=x", "--batch"},
      {"--batch", "-x"},
      {"--batch", "-p"},
      {"--batch", "-p", "10"},
      {"--batch", "--jobs=0"},
      {"--batch", "-j", "x"},
      {"--batch", "--separator=:"},
      {"--batch", "--columns=1,2,3"},
      {"--batch", "--columns=1,2,,4,5,6"},
      {"--batch", "--xy=1"},
      {"--batch", "--decimal-comma", "--separator=,"},
  };
  for (const auto& args : commandLines) {
    SCOPED_TRACE(args.back());
    // The input is a good row that would give output if it were read, so the empty output below
    // means something.
    const BatchProcess run = RunQuorvel(args, "0,0,2,0,0,2\n");
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.output, "");
    EXPECT_THAT(run.errorOutput, HasSubstr("Try 'quorvel --help' for more information."));
  }
  EXPECT_EQ(RunQuorvel({"--batch", "--frobnicate=2"}).errorOutput,
            "quorvel: unknown option '--frobnicate'\nTry 'quorvel --help' for more information.\n");
  // After "--" a name that looks like an option is a file.
  const BatchProcess run = RunQuorvel({"--batch", "--", "--xy"});
  // The message about a missing file, rather than a usage error, shows that "--xy" was taken as a
  // name.
  EXPECT_EQ(run.errorOutput, "quorvel: --xy: No such file or directory\n");
  EXPECT_EQ(run.status, 2);
}

TEST(BatchCommand, HelpDescribesTheBatchMode) {
  const BatchProcess run = RunQuorvel({"--help"});
  EXPECT_EQ(run.status, 0);
  EXPECT_THAT(run.output, HasSubstr("--batch"));
  EXPECT_THAT(run.output, HasSubstr("--places=P"));
  EXPECT_THAT(run.output, HasSubstr("--xy"));
  for (const char* option :
       {"--separator=", "--output-separator=", "--decimal-comma", "--decimal-point",
        "--columns=", "--skip-errors", "--curve", "--jobs="})
    EXPECT_THAT(run.output, HasSubstr(option));
  // Asking for help wins over batch mode and gives the same text.
  EXPECT_EQ(RunQuorvel({"--batch", "--help"}).output, run.output);
}

// Many lines, so that the output is more than any pipe holds.
std::string ManyTriangles(int count) {
  // Row i is the right triangle (i, 0), (i + 2, 0), (i, 2), so row 5 reads "5,0,7,0,5,2". All rows
  // are valid and leave no messages of their own on standard error.
  std::string input;
  for (int i = 0; i < count; ++i)
    input += std::to_string(i) + ",0," + std::to_string(i + 2) + ",0," + std::to_string(i) + ",2\n";
  return input;
}

TEST(BatchCommand, AReaderThatGoesAwayEndsTheRunQuietly) {
  // RunQuorvel closes its end of the pipe after the first line, so later writes fail. Status 74
  // means that the program exited by itself: death by SIGPIPE, signal 13, would show as 128 + 13 =
  // 141.
  const BatchProcess run = RunQuorvel({"--batch"}, ManyTriangles(100'000), OutputTo::kClosedPipe);
  EXPECT_EQ(run.status, 74);
  EXPECT_EQ(run.errorOutput, "");
}

TEST(BatchCommand, AFullDiskEndsTheRunAtOnceWithOneMessage) {
  // The short last row would add a message about field 4 if the run got that far.
  const BatchProcess run =
      RunQuorvel({"--batch"}, ManyTriangles(100'000) + "1,2,3\n", OutputTo::kFullDevice);
  EXPECT_EQ(run.status, 74);
  // The bad last line is never reached.
  EXPECT_EQ(run.errorOutput, "quorvel: cannot write the results: No space left on device\n");
}

TEST(BatchCommand, ALineLongerThanOneMebibyteIsAnErrorForThatLineAlone) {
  constexpr std::size_t kMebibyte = 1024 * 1024;
  const std::string row = "0,0,2,0,0,2";
  // Pads the row with blanks to exactly 1 MiB, the longest line accepted. The line end does not
  // count, so the first line passes even with CR LF after it. The second has one blank more and
  // the fourth one digit more, so both are a single byte too long.
  const std::string longest = row + std::string(kMebibyte - row.size(), ' ');
  const BatchProcess run =
      RunQuorvel({"--batch"}, longest + "\r\n" + longest + " \n" + "3,7,3,1,5,1\n" + longest + "1");
  // The first line's CR LF is every output line's.
  EXPECT_EQ(run.output,
            "n1,e1,n2,e2,n3,e3,center_n,center_e,radius,error\r\n0,0,2,0,0,2,1,1,1.4142,\r\n"
            ",,,,,,,,,line longer than 1 MiB\r\n3,7,3,1,5,1,4,4,3.1623,\r\n"
            ",,,,,,,,,line longer than 1 MiB\r\n");
  EXPECT_EQ(run.errorOutput,
            "quorvel: (standard input):2: line longer than 1 MiB\n"
            "quorvel: (standard input):4: line longer than 1 MiB\n");
  EXPECT_EQ(run.status, 1);
}

}  // namespace
}  // namespace quorvel
