// The table a batch run writes, through the built program: one table for many files, in the
// form of the input that began it, each record one row, and nothing written that cannot be right.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "batch_process.h"

namespace quorvel {
namespace {

// Runs the built program over files in a scratch directory and compares its whole output, its
// error text and its exit status with what a case expects. One table holds the cases; a single
// loop writes each case's files, puts their real paths into the expected messages and runs the
// program with one thread, then with fifteen. Both runs face the same expected text, so rows whose
// order changes with the threads fail. AcrossBlocks builds the one long input, whose layout is
// checked before use.
constexpr char kRemarkHeader[] = "n1,e1,n2,e2,n3,e3,remark,center_n,center_e,radius,error\n";

// The size of the blocks the program reads a file in.
constexpr std::size_t kBlock = 256 * 1024;

// A file whose first block ends at a line end inside the quotes of a remark, read through as by
// places: both cut it there. A bad row after the remark shows that the lines are counted on.
struct AcrossBlocks {
  std::string input = "n1,e1,n2,e2,n3,e3,remark\n#2345678\n";
  std::string output = kRemarkHeader;
  AcrossBlocks() {
    const std::string row = "0,0,2,0,0,2,x\n";
    // The points (0,0), (2,0) and (0,2) lie on the circle around (1,1) whose radius is the square
    // root of 2, 1.4142.
    const std::string circle = "0,0,2,0,0,2,x,1,1,1.4142,\n";
    // 18,721 rows of 14 characters are 262,094; with the 34 before them the next row starts at
    // 262,128, which is 16 short of kBlock. Changing the header, the row or this count moves the
    // cut.
    for (int i = 0; i < 18'721; ++i) {
      input += row;
      output += circle;
    }
    input += "0,0,2,0,0,2,\"re\nmark\"\n1,x,3,4,5,6,y\n";
    // The error text holds quotes itself, so as a field it is quoted and its quotes are doubled.
    output +=
        "0,0,2,0,0,2,\"re\nmark\",1,1,1.4142,\n"
        "1,x,3,4,5,6,y,,,,\"field 2: \"\"x\"\" is not a plain number\"\n";
    // Another 280,000 characters, more than a block, so that reading goes on past a second cut.
    for (int i = 0; i < 20'000; ++i) {
      input += row;
      output += circle;
    }
  }
};

// A file whose columns differ from the table's is left out, but the files after it are still read:
// of A, B and C, where only B differs, the table holds A and C, one message names B's file, and
// the status is 2.
TEST(OneTable, EachCaseGivesItsTableWithOneThreadAndWithFifteen) {
  struct Case {
    const char* what;
    std::vector<std::string> files;  // written as files 1, 2, ... in turn
    // Put after --batch and --jobs and before the file names.
    std::vector<std::string> options;
    std::string output;
    std::string errors = "";  // {1}, {2}, ... stand for the files' names
    // 0 when nothing was refused, 1 when a row gave no circle, 2 when a file or an option was
    // refused, even if other files were written to the table.
    int status = 0;
  };
  const AcrossBlocks acrossBlocks;
  // Stops the test if the cut no longer falls between "re" and "mark", since the case would then
  // pass without testing it. kBlock is this test's own constant and must be kept equal to the
  // program's block size by hand.
  ASSERT_EQ(acrossBlocks.input.substr(kBlock - 4, 5), "\"re\nm");
  const Case cases[] = {
      {"two files with the same columns in another order",
       {"name,n1,e1,n2,e2,n3,e3\nA,0,0,2,0,0,2\n", "N1,E1,n2,e2,n3,e3,Name\n3,7,3,1,5,1,B\n"},
       {},
       "name,n1,e1,n2,e2,n3,e3,center_n,center_e,radius,error\nA,0,0,2,0,0,2,1,1,1.4142,\n"
       "B,3,7,3,1,5,1,4,4,3.1623,\n"},
      {"two files with different columns, then one with the first's",
       {"name,n1,e1,n2,e2,n3,e3\nA,0,0,2,0,0,2\n",
        "n1,e1,n2,e2,n3,e3,name,extra\n0,0,2,0,0,2,B,x\n",
        "name,n1,e1,n2,e2,n3,e3\nC,3,7,3,1,5,1\n"},
       {},
       "name,n1,e1,n2,e2,n3,e3,center_n,center_e,radius,error\nA,0,0,2,0,0,2,1,1,1.4142,\n"
       "C,3,7,3,1,5,1,4,4,3.1623,\n",
       "quorvel: {2}: its columns differ from those of {1}; run it on its own\n",
       2},
      {"a file with a header after one without",
       {"0,0,2,0,0,2\n", "n1,e1,n2,e2,n3,e3\n3,7,3,1,5,1\n", "3,7,3,1,5,1\n"},
       {},
       "n1,e1,n2,e2,n3,e3,center_n,center_e,radius,error\n0,0,2,0,0,2,1,1,1.4142,\n"
       "3,7,3,1,5,1,4,4,3.1623,\n",
       "quorvel: {2}: its columns differ from those of {1}; run it on its own\n",
       2},
      {"an empty file first: the table is the next one's",
       {"", "point;n1;e1;n2;e2;n3;e3\nA;0;0;2;0;0;2\n"},
       {},
       "point;n1;e1;n2;e2;n3;e3;center_n;center_e;radius;error\nA;0;0;2;0;0;2;1;1;1.4142;\n"},
      {"no rows, with --decimal-comma: the header its rows would have",
       {"# nothing yet\n"},
       {"--decimal-comma"},
       "n1;e1;n2;e2;n3;e3;center_n;center_e;radius;error\n"},
      {"--decimal-comma with commas",
       {"n1,e1,n2,e2,n3,e3\n0,0,2,0,0,2\n"},
       {"--decimal-comma"},
       "",
       "quorvel: {1}:1: the separator is the comma, and --decimal-comma needs another: ';' or "
       "tab\n",
       2},
      {"--columns beyond the header",
       {"a,b,c,d,e,f,g\n0,0,2,0,0,2,1\n"},
       {"--columns=1,2,3,4,5,70"},
       "",
       "quorvel: {1}:1: --columns names column 70, but the header has 7 columns\n",
       2},
      {"--columns beyond the first row",
       {"\n0,0,2,0,0,2,1\n"},
       {"--columns=1,2,3,4,5,8"},
       "",
       "quorvel: {1}:2: --columns names column 8, but the first row has 7 fields\n",
       2},
      {"--columns naming one column twice, by name and by position",
       {"n1,e1,n2,e2,n3,e3\n0,0,2,0,0,2\n"},
       {"--columns=e1,2,n2,e2,n3,e3"},
       "",
       "quorvel: {1}:1: --columns names column 2 twice, as 'e1' and as '2'\n",
       2},
      {"--columns naming one column twice",
       {"n1,e1,n2,e2,n3,e3\n0,0,2,0,0,2\n"},
       {"--columns=1,2,3,4,01,4"},
       "",
       "quorvel: --columns names the column '01' twice\nTry 'quorvel --help' for more "
       "information.\n",
       2},
      {"a header naming a coordinate twice",
       {"n1,e1,n2,e2,n3,e3,N1\n0,0,2,0,0,2,5\n"},
       {},
       "",
       "quorvel: {1}:1: the header names n1 twice; choose the columns with --columns\n",
       2},
      {"an x1..y3 header",
       {"x1,y1,x2,y2,x3,y3\n0,0,2,0,0,2\n"},
       {},
       "x1,y1,x2,y2,x3,y3,center_x,center_y,radius,error\n0,0,2,0,0,2,1,1,1.4142,\n"},
      {"a European semicolon file without the option",
       {"Punkt;N1;E1;N2;E2;N3;E3\n"
        "A;4999950,123;500000,5;4999952,5;500000,5;4999950,123;500002,5\n"},
       {},
       "Punkt;N1;E1;N2;E2;N3;E3;center_n;center_e;radius;error\n"
       "A;4999950,123;500000,5;4999952,5;500000,5;4999950,123;500002,5;4999951,3115;500001,5;"
       "1,5532;\n"},
      {"the European file to a comma file: the decimal commas quoted",
       {"Punkt;N1;E1;N2;E2;N3;E3\nA;0;0;2,5;0;0;2,5\n"},
       {"--output-separator=,"},
       "Punkt,N1,E1,N2,E2,N3,E3,center_n,center_e,radius,error\n"
       "A,0,0,\"2,5\",0,0,\"2,5\",\"1,25\",\"1,25\",\"1,7678\",\n"},
      {"the European file with --decimal-point",
       {"Punkt;N1;E1;N2;E2;N3;E3\nA;0;0;2,5;0;0;2\n"},
       {"--decimal-point"},
       "Punkt;N1;E1;N2;E2;N3;E3;center_n;center_e;radius;error\n"
       "A;0;0;2,5;0;0;2;;;;\"field 4: \"\"2,5\"\" is not a plain number; to read decimal commas, "
       "use --decimal-comma\"\n",
       "quorvel: {1}:2: field 4: \"2,5\" is not a plain number; to read decimal commas, use "
       "--decimal-comma\n",
       1},
      {"a semicolon file whose first row of data has no mark",
       {"0;0;2;0;0;2\n0;0;2,5;0;0;2\n"},
       {},
       "n1;e1;n2;e2;n3;e3;center_n;center_e;radius;error\n0;0;2;0;0;2;1;1;1.4142;\n"
       "0;0;2,5;0;0;2;;;;\"field 3: \"\"2,5\"\" is not a plain number; to read decimal commas, "
       "use --decimal-comma\"\n",
       "quorvel: {1}:2: field 3: \"2,5\" is not a plain number; to read decimal commas, use "
       "--decimal-comma\n",
       1},
      {"a tab file",
       {"n1\te1\tn2\te2\tn3\te3\tremark\n0\t0\t2\t0\t0\t2\ta, b\n"},
       {},
       "n1\te1\tn2\te2\tn3\te3\tremark\tcenter_n\tcenter_e\tradius\terror\n"
       "0\t0\t2\t0\t0\t2\ta, b\t1\t1\t1.4142\t\n"},
      {"a tab file to a comma file",
       {"n1\te1\tn2\te2\tn3\te3\tremark\n0\t0\t2\t0\t0\t2\ta, b\n"},
       {"--output-separator", ","},
       "n1,e1,n2,e2,n3,e3,remark,center_n,center_e,radius,error\n0,0,2,0,0,2,\"a, "
       "b\",1,1,1.4142,\n"},
      {"a BOM+CR LF file round-tripped",
       {"\xEF\xBB\xBFPunkt;N1;E1;N2;E2;N3;E3\r\nKurve S\xC3\xBC"
        "d;0;0;2;0;0;2\r\n"},
       {},
       "\xEF\xBB\xBFPunkt;N1;E1;N2;E2;N3;E3;center_n;center_e;radius;error\r\nKurve S\xC3\xBC"
       "d;0;0;2;0;0;2;1;1;1.4142;\r\n"},
      {"a quoted remark with a line break",
       {"n1,e1,n2,e2,n3,e3,remark\n0,0,2,0,0,2,\"first line\r\nsecond \"\"line\"\"\"\n"
        "1,x,3,4,5,6,\"bad\"\n"},
       {},
       std::string(kRemarkHeader) +
           "0,0,2,0,0,2,\"first line\r\nsecond \"\"line\"\"\",1,1,1.4142,\n"
           "1,x,3,4,5,6,\"bad\",,,,\"field 2: \"\"x\"\" is not a plain number\"\n",
       "quorvel: {1}:4: field 2: \"x\" is not a plain number\n",
       1},
      {"a quoted remark with a line break across a block boundary",
       {acrossBlocks.input},
       {},
       acrossBlocks.output,
       "quorvel: {1}:18726: field 2: \"x\" is not a plain number\n",
       1},
      {"an open quote at the end",
       {"n1,e1,n2,e2,n3,e3,remark\n0,0,2,0,0,2,\"never closed\n3,7,3,1,5,1,x\n"},
       {},
       std::string(kRemarkHeader) +
           "0,0,2,0,0,2,never closed,,,,field 7: a quote opened here is never closed\n"
           "3,7,3,1,5,1,x,4,4,3.1623,\n",
       "quorvel: {1}:2: field 7: a quote opened here is never closed\n",
       1},
      {"a quote inside the first field of the first row",
       {"A 5\"x,0,0,2,0,0,2\n"},
       {"--columns=2,3,4,5,6,7"},
       ",n1,e1,n2,e2,n3,e3,center_n,center_e,radius,error\n\"A 5\"\"x\",0,0,2,0,0,2,1,1,1.4142,\n"},
      {"a lone CR",
       {"0,0,2\r,0,0,2\n"},
       {},
       "n1,e1,n2,e2,n3,e3,center_n,center_e,radius,error\n"
       "0,0,\"2\r\",0,0,2,,,,\"field 3: \"\"2\\x0D\"\" is not a plain number\"\n",
       "quorvel: {1}:1: field 3: \"2\\x0D\" is not a plain number\n",
       1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case has its own directory, because the names file1.csv, file2.csv come again in the
    // next one. Both runs read the same files.
    ScratchDirectory directory;
    std::vector<std::string> names;
    for (std::size_t i = 0; i < c.files.size(); ++i)
      names.push_back(directory.Write("file" + std::to_string(i + 1) + ".csv", c.files[i]));
    std::string errors = c.errors;
    for (std::size_t i = 0; i < names.size(); ++i) {
      const std::string mark = "{" + std::to_string(i + 1) + "}";
      // Searches from the start after each replacement until the mark is gone, so a path must not
      // contain the mark itself.
      for (std::size_t at = errors.find(mark); at != std::string::npos; at = errors.find(mark))
        errors.replace(at, mark.size(), names[i]);
    }
    for (const char* jobs : {"--jobs=1", "--jobs=15"}) {
      SCOPED_TRACE(jobs);
      std::vector<std::string> args = {"--batch", jobs};
      args.insert(args.end(), c.options.begin(), c.options.end());
      // The order matters: the first file that is not empty sets the header and the separator of
      // the table.
      args.insert(args.end(), names.begin(), names.end());
      const BatchProcess run = RunQuorvel(args);
      if (run.output.size() < 1000)
        EXPECT_EQ(run.output, c.output);
      else
        EXPECT_TRUE(run.output == c.output);  // not printed: half a megabyte
      EXPECT_EQ(run.errorOutput, errors);
      EXPECT_EQ(run.status, c.status);
    }
  }
}

}  // namespace
}  // namespace quorvel
